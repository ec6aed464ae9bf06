#include "app/FrameTables.h"

#include <array>

namespace {

constexpr ToolView kViews[] = {
    {1, ViewKind::SelectDevice, "Select a PCI Device"},
    {2, ViewKind::Download, "Download to IOP"},
    {3, ViewKind::Register, "Local Configuration Registers"},
    {5, ViewKind::Register, "PCI Registers"},
    {6, ViewKind::Register, "Run Time Registers"},
    {7, ViewKind::Register, "DMA Registers"},
    {8, ViewKind::Register, "Messaging Queue Registers"},
    {9, ViewKind::Register, "Local Configuration Registers"},
    {10, ViewKind::Register, "PCI Registers"},
    {11, ViewKind::Register, "Run Time Registers"},
    {12, ViewKind::Register, "DMA Registers"},
    {15, ViewKind::Eeprom, "6271 EEPROM Values"},
    {16, ViewKind::Eeprom, "6273 Serial Eeprom"},
    {17, ViewKind::Register, "Run Time Registers"},
    {18, ViewKind::Register, "Messaging Queue Registers"},
    {19, ViewKind::Register, "Memory Controller Registers"},
    {20, ViewKind::Register, "DMA Registers"},
    {21, ViewKind::Register, "Local Configuration Registers"},
    {22, ViewKind::Register, "PCI Configuration Registers"},
    {23, ViewKind::Register, "Q620 CPU Registers"},
    {24, ViewKind::Eeprom, "Q620 EEPROM Values"},
    {25, ViewKind::Register, "PCI Configuration Registers"},
    {26, ViewKind::Eeprom, "PCI 6275 EEPROM"},
    {27, ViewKind::Memory, "Memory Display"},
    {28, ViewKind::Register, "Local Configuration Registers"},
    {29, ViewKind::Register, "Chip Select Registers"},
    {30, ViewKind::Register, "Runtime Registers"},
};

constexpr std::array<FrameCommand, 5> kCommandMenu{{
    {CmdSelectDevice, "&Select a Device", "Ctrl+S", "Select a PCI Device", CommandFlag::Select},
    {CmdDownload, "&Download to IOP", "Ctrl+D", "Download  to IOP", CommandFlag::Download},
    {CmdSerialEeprom, "Serial &Eeprom", "Ctrl+E", "Serial EEPROM", CommandFlag::Eeprom},
    {CmdResetIop, "&Reset IOP", "Ctrl+R", "Reset Board", CommandFlag::Reset},
    {CmdMemory, "&Memory", "Ctrl+M", "Memory", CommandFlag::Memory},
}};

using F = CommandFlag;

constexpr std::array<RegisterCommand, 5> k6271{{
    {"&PCI Configuration", "PCI", 1027, 5, F::Regs6271},
    {"&Local Configuration", "Local", 1028, 3, F::Regs6271},
    {"&Run Time", "Run Time", 1029, 6, F::Regs6271},
    {"&DMA", "DMA", 1030, 7, F::Regs6271},
    {"&Message Queue", "Queue", 1031, 8, F::Regs6271},
}};
constexpr std::array<RegisterCommand, 5> k6273{{
    {"&PCI Configuration", "PCI", 1032, 10, F::Regs6273},
    {"&Local Configuration", "Local", 1033, 9, F::Regs6273},
    {"&Run Time", "Run Time", 1035, 11, F::Regs6273},
    {"&DMA", "DMA", 32780, 12, F::Regs6273},
    {"&Message Queue", "Queue", 32781, 8, F::Regs6273},
}};
constexpr std::array<RegisterCommand, 7> kQ620{{
    {"&PCI Configuration", "PCI", 32835, 22, F::RegsQ620},
    {"&Local Configuration", "Local", 32834, 21, F::RegsQ620},
    {"&Run Time", "Run Time", 32840, 17, F::RegsQ620},
    {"&DMA", "DMA", 32836, 20, F::RegsQ620},
    {"&Message Queue", "Queue", 32838, 18, F::RegsQ620},
    {"&Memory Controller", "Memory Ctl", 32839, 19, F::RegsQ620},
    {"&Q620 CPU", "CPU", 32851, 23, F::Q620Cpu},
}};
// The 6275 register commands have no enable rule of their own.
constexpr std::array<RegisterCommand, 4> k6275{{
    {"&PCI Configuration", "PCI", 32885, 25, F::Always},
    {"&Local Configuration", "Local", 32884, 28, F::Always},
    {"&Chip Select", "Chip Select", 32896, 29, F::Always},
    {"&Run Time", "Run Time", 32897, 30, F::Always},
}};

constexpr std::array<RegisterMenu, 4> kRegisterMenus{{
    {Chip6271, "QIV 62&71 Registers", 1037, k6271},
    {Chip6273, "QIV 62&73 Registers", 1038, k6273},
    {ChipQ620, "Q6&20 Registers", 262, kQ620},
    {Chip6275, "QIV 62&75 Registers", 309, k6275},
}};

constexpr std::array<int, 4> kEepromViews{15, 16, 24, 26};  // by chip type 1 to 4

}  // namespace

std::span<const ToolView> ToolViews() { return kViews; }

const ToolView* FindToolView(int viewNumber) {
    for (const auto& view : kViews)
        if (view.viewNumber == viewNumber) return &view;
    return nullptr;
}

int EepromViewFor(ChipType chip) {
    return chip >= Chip6271 && chip <= Chip6275 ? kEepromViews[chip - Chip6271] : 0;
}

std::span<const FrameCommand> CommandMenu() { return kCommandMenu; }

const RegisterMenu* RegisterMenuFor(ChipType chip) {
    for (const auto& menu : kRegisterMenus)
        if (menu.chip == chip) return &menu;
    return nullptr;
}

const RegisterCommand* FindRegisterCommand(uint32_t commandId) {
    for (const auto& menu : kRegisterMenus)
        for (const auto& command : menu.commands)
            if (command.commandId == commandId) return &command;
    return nullptr;
}
