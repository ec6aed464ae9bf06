#pragma once
// The main window's commands, the register menu of each chip and the tool
// windows the commands open, each with the view number it reports when it
// closes. The tables are in user-interface order.

#include <cstdint>
#include <span>
#include <string_view>

#include "access/ChipTypes.h"

enum CommandId : uint32_t {
    CmdConnect = 1034,
    CmdDownload = 32772,
    CmdSelectDevice = 32774,
    CmdSerialEeprom = 32787,
    CmdResetIop = 32813,
    CmdProperties = 32814,
    CmdMemory = 32891,
    // Register menus.
    Cmd6271Pci = 1027,
    Cmd6271Local = 1028,
    Cmd6271RunTime = 1029,
    Cmd6271Dma = 1030,
    Cmd6271MessageQueue = 1031,
    Cmd6273Pci = 1032,
    Cmd6273Local = 1033,
    Cmd6273RunTime = 1035,
    Cmd6273Dma = 32780,
    Cmd6273MessageQueue = 32781,
    CmdQ620Local = 32834,
    CmdQ620Pci = 32835,
    CmdQ620Dma = 32836,
    CmdQ620MessageQueue = 32838,
    CmdQ620MemoryController = 32839,
    CmdQ620RunTime = 32840,
    CmdQ620Cpu = 32851,
    Cmd6275Local = 32884,
    Cmd6275Pci = 32885,
    Cmd6275ChipSelect = 32896,
    Cmd6275RunTime = 32897,
};

// The register toolbar of each chip.
enum ToolbarId : uint32_t {
    ToolbarQ620 = 262,
    Toolbar6275 = 309,
    Toolbar6271 = 1037,
    Toolbar6273 = 1038,
};

// Which enable flag governs a command: the mode-level commands', then the
// register menus' and the EEPROM utility's.
enum class CommandFlag {
    Connect,
    Select,
    Download,
    Reset,
    Memory,
    Properties,
    Regs6271,
    Regs6273,
    RegsQ620,
    Q620Cpu,
    Eeprom,
    Always,
};

// The number each tool window reports when it closes; the main window keeps
// one slot per number.
enum ViewNumber : int {
    ViewSelectDevice = 1,
    ViewDownload = 2,
    View6271Local = 3,
    View6271Pci = 5,
    View6271RunTime = 6,
    View6271Dma = 7,
    ViewMessageQueue = 8,  // of the 6271 and the 6273, one window for both
    View6273Local = 9,
    View6273Pci = 10,
    View6273RunTime = 11,
    View6273Dma = 12,
    View6271Eeprom = 15,
    View6273Eeprom = 16,
    ViewQ620RunTime = 17,
    ViewQ620MessageQueue = 18,
    ViewQ620MemoryController = 19,
    ViewQ620Dma = 20,
    ViewQ620Local = 21,
    ViewQ620Pci = 22,
    ViewQ620Cpu = 23,
    ViewQ620Eeprom = 24,
    View6275Pci = 25,
    View6275Eeprom = 26,
    ViewMemory = 27,
    View6275Local = 28,
    View6275ChipSelect = 29,
    View6275RunTime = 30,
};
constexpr int kViewNumberLimit = View6275RunTime + 1;  // view numbers lie below it

enum class ViewKind { SelectDevice, Download, Eeprom, Memory, Register };

struct ToolView {
    int viewNumber;
    ViewKind kind;
    std::string_view caption;
};

std::span<const ToolView> ToolViews();
const ToolView* FindToolView(int viewNumber);
// The EEPROM utility window of a chip type; 0 for ChipNone.
int EepromViewFor(ChipType chip);
// The chip whose EEPROM utility window has this view number; ChipNone for others.
ChipType ChipOfEepromView(int viewNumber);

// The commands of the Command menu, in menu order; the main toolbar shows
// those with a tooltip.
struct FrameCommand {
    uint32_t commandId;
    std::string_view menuText;
    std::string_view shortcut;  // "" for none
    std::string_view tooltip;
    CommandFlag flag;
};
std::span<const FrameCommand> CommandMenu();

struct RegisterCommand {
    std::string_view menuText;
    std::string_view toolbarText;
    uint32_t commandId;
    int viewNumber;
    CommandFlag flag;
};

struct RegisterMenu {
    ChipType chip;
    std::string_view title;
    uint32_t toolbarId;
    std::span<const RegisterCommand> commands;
};

// Chip types 1 to 4; nothing for ChipNone.
const RegisterMenu* RegisterMenuFor(ChipType chip);
const RegisterCommand* FindRegisterCommand(uint32_t commandId);
