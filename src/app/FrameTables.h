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
};

// Which enable flag governs a command.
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

enum ViewNumber : int {
    ViewSelectDevice = 1,
    ViewDownload = 2,
    ViewMemory = 27,
};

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
