/*
 * Holds the constant tables behind the main window's Command menu, each chip's register menu and
 * the tool windows, and answers lookups over them by linear search. kViews gives each view number
 * its kind and caption. kRegisterMenus links each chip type to its toolbar and its command array,
 * whose entries name the view each command opens. kEepromViews is indexed by chip type minus
 * Chip6271, which both EEPROM lookups depend on. The tables keep user-interface order, so
 * reordering entries reorders menus and toolbars.
 */
#include "app/FrameTables.h"

#include <array>

namespace {

// Captions repeat across chips ("PCI Registers", "DMA Registers"), so windows are told apart only
// by view number. Each number appears once here.
constexpr ToolView kViews[] = {
    {ViewSelectDevice, ViewKind::SelectDevice, "Select a PCI Device"},
    {ViewDownload, ViewKind::Download, "Download to IOP"},
    {View6271Local, ViewKind::Register, "Local Configuration Registers"},
    {View6271Pci, ViewKind::Register, "PCI Registers"},
    {View6271RunTime, ViewKind::Register, "Run Time Registers"},
    {View6271Dma, ViewKind::Register, "DMA Registers"},
    {ViewMessageQueue, ViewKind::Register, "Messaging Queue Registers"},
    {View6273Local, ViewKind::Register, "Local Configuration Registers"},
    {View6273Pci, ViewKind::Register, "PCI Registers"},
    {View6273RunTime, ViewKind::Register, "Run Time Registers"},
    {View6273Dma, ViewKind::Register, "DMA Registers"},
    {View6271Eeprom, ViewKind::Eeprom, "6271 EEPROM Values"},
    {View6273Eeprom, ViewKind::Eeprom, "6273 Serial Eeprom"},
    {ViewQ620RunTime, ViewKind::Register, "Run Time Registers"},
    {ViewQ620MessageQueue, ViewKind::Register, "Messaging Queue Registers"},
    {ViewQ620MemoryController, ViewKind::Register, "Memory Controller Registers"},
    {ViewQ620Dma, ViewKind::Register, "DMA Registers"},
    {ViewQ620Local, ViewKind::Register, "Local Configuration Registers"},
    {ViewQ620Pci, ViewKind::Register, "PCI Configuration Registers"},
    {ViewQ620Cpu, ViewKind::Register, "Q620 CPU Registers"},
    {ViewQ620Eeprom, ViewKind::Eeprom, "Q620 EEPROM Values"},
    {View6275Pci, ViewKind::Register, "PCI Configuration Registers"},
    {View6275Eeprom, ViewKind::Eeprom, "PCI 6275 EEPROM"},
    {ViewMemory, ViewKind::Memory, "Memory Display"},
    {View6275Local, ViewKind::Register, "Local Configuration Registers"},
    {View6275ChipSelect, ViewKind::Register, "Chip Select Registers"},
    {View6275RunTime, ViewKind::Register, "Runtime Registers"},
};

// Every entry has a tooltip, so the main toolbar shows all five commands.
constexpr std::array<FrameCommand, 5> kCommandMenu{{
    {CmdSelectDevice, "&Select a Device", "Ctrl+S", "Select a PCI Device", CommandFlag::Select},
    {CmdDownload, "&Download to IOP", "Ctrl+D", "Download  to IOP", CommandFlag::Download},
    {CmdSerialEeprom, "Serial &Eeprom", "Ctrl+E", "Serial EEPROM", CommandFlag::Eeprom},
    {CmdResetIop, "&Reset IOP", "Ctrl+R", "Reset Board", CommandFlag::Reset},
    {CmdMemory, "&Memory", "Ctrl+M", "Memory", CommandFlag::Memory},
}};

using F = CommandFlag;

// The 6271 and 6273 Message Queue commands both open ViewMessageQueue, the one window the two
// chips share.
constexpr std::array<RegisterCommand, 5> k6271{{
    {"&PCI Configuration", "PCI", Cmd6271Pci, View6271Pci, F::Regs6271},
    {"&Local Configuration", "Local", Cmd6271Local, View6271Local, F::Regs6271},
    {"&Run Time", "Run Time", Cmd6271RunTime, View6271RunTime, F::Regs6271},
    {"&DMA", "DMA", Cmd6271Dma, View6271Dma, F::Regs6271},
    {"&Message Queue", "Queue", Cmd6271MessageQueue, ViewMessageQueue, F::Regs6271},
}};
constexpr std::array<RegisterCommand, 5> k6273{{
    {"&PCI Configuration", "PCI", Cmd6273Pci, View6273Pci, F::Regs6273},
    {"&Local Configuration", "Local", Cmd6273Local, View6273Local, F::Regs6273},
    {"&Run Time", "Run Time", Cmd6273RunTime, View6273RunTime, F::Regs6273},
    {"&DMA", "DMA", Cmd6273Dma, View6273Dma, F::Regs6273},
    {"&Message Queue", "Queue", Cmd6273MessageQueue, ViewMessageQueue, F::Regs6273},
}};
// The CPU entry alone is governed by Q620Cpu rather than RegsQ620, so it can be enabled apart from
// the other six.
constexpr std::array<RegisterCommand, 7> kQ620{{
    {"&PCI Configuration", "PCI", CmdQ620Pci, ViewQ620Pci, F::RegsQ620},
    {"&Local Configuration", "Local", CmdQ620Local, ViewQ620Local, F::RegsQ620},
    {"&Run Time", "Run Time", CmdQ620RunTime, ViewQ620RunTime, F::RegsQ620},
    {"&DMA", "DMA", CmdQ620Dma, ViewQ620Dma, F::RegsQ620},
    {"&Message Queue", "Queue", CmdQ620MessageQueue, ViewQ620MessageQueue, F::RegsQ620},
    {"&Memory Controller", "Memory Ctl", CmdQ620MemoryController, ViewQ620MemoryController, F::RegsQ620},
    {"&Q620 CPU", "CPU", CmdQ620Cpu, ViewQ620Cpu, F::Q620Cpu},
}};
// The 6275 register commands have no enable rule of their own.
constexpr std::array<RegisterCommand, 4> k6275{{
    {"&PCI Configuration", "PCI", Cmd6275Pci, View6275Pci, F::Always},
    {"&Local Configuration", "Local", Cmd6275Local, View6275Local, F::Always},
    {"&Chip Select", "Chip Select", Cmd6275ChipSelect, View6275ChipSelect, F::Always},
    {"&Run Time", "Run Time", Cmd6275RunTime, View6275RunTime, F::Always},
}};

// Each span refers to one of the static arrays above, so it stays valid for the whole run.
constexpr std::array<RegisterMenu, 4> kRegisterMenus{{
    {Chip6271, "QIV 62&71 Registers", Toolbar6271, k6271},
    {Chip6273, "QIV 62&73 Registers", Toolbar6273, k6273},
    {ChipQ620, "Q6&20 Registers", ToolbarQ620, kQ620},
    {Chip6275, "QIV 62&75 Registers", Toolbar6275, k6275},
}};

// By chip type 1 to 4.
constexpr std::array<int, 4> kEepromViews{View6271Eeprom, View6273Eeprom, ViewQ620Eeprom, View6275Eeprom};

}  // namespace

// A view over the static table, in the order of kViews.
std::span<const ToolView> ToolViews() { return kViews; }

// Returns a pointer into the static table, or nullptr for a number with no window, such as 4, 13
// or 14.
const ToolView* FindToolView(int viewNumber) {
    for (const auto& view : kViews)
        if (view.viewNumber == viewNumber) return &view;
    return nullptr;
}

// The index is added to Chip6271, so View6273Eeprom at index 1 maps to Chip6271 + 1. This needs
// the chip types to run consecutively in the table's order.
ChipType ChipOfEepromView(int viewNumber) {
    for (size_t i = 0; i < kEepromViews.size(); ++i)
        if (kEepromViews[i] == viewNumber) return static_cast<ChipType>(Chip6271 + i);
    return ChipNone;
}

// Any chip outside Chip6271 to Chip6275, ChipNone among them, gives 0, which no view uses.
int EepromViewFor(ChipType chip) {
    return chip >= Chip6271 && chip <= Chip6275 ? kEepromViews[chip - Chip6271] : 0;
}

std::span<const FrameCommand> CommandMenu() { return kCommandMenu; }

// Gives nullptr for ChipNone or any chip type not in kRegisterMenus.
const RegisterMenu* RegisterMenuFor(ChipType chip) {
    for (const auto& menu : kRegisterMenus)
        if (menu.chip == chip) return &menu;
    return nullptr;
}

// Searches all four menus. The command IDs are distinct across them, so the first match is the
// only one.
const RegisterCommand* FindRegisterCommand(uint32_t commandId) {
    for (const auto& menu : kRegisterMenus)
        for (const auto& command : menu.commands)
            if (command.commandId == commandId) return &command;
    return nullptr;
}
