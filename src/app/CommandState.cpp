/*
 * Keeps the main window's command enable flags and one slot per tool-window view number.
 * SetForMode loads both flag groups from the row of kFlagsByMode for a mode. Open fills a slot and
 * clears the mode flags, and for device selection or download the register flags too. ViewClosed
 * empties the slot and reloads the mode's row only once no slot holds a window. IsEnabled combines
 * these flags with the chip type and the view-availability callback, so the CommMode passed to
 * Open and ViewClosed decides which flags come back.
 */
#include "app/CommandState.h"

namespace {

// The two flag groups that one mode sets together.
struct ModeRow {
    ModeFlags mode;
    RegisterFlags regs;
};

// By CommMode: None, PCI, Serial.
constexpr std::array<ModeRow, 3> kFlagsByMode{{
    // Without a board only the property sheet is of use.
    {.mode = {.properties = true}, .regs = {}},
    // PCI mode: everything but the Q620's CPU registers, which only its monitor reaches.
    {.mode = {.connect = true, .select = true, .download = true, .reset = true, .memory = true, .properties = true},
     .regs = {.regs6271 = true, .regs6273 = true, .regsQ620 = true, .q620Cpu = false, .eeprom = true}},
    // Serial mode: neither device selection nor the property sheet.
    {.mode = {.connect = true, .select = false, .download = true, .reset = true, .memory = true, .properties = false},
     .regs = {.regs6271 = true, .regs6273 = true, .regsQ620 = true, .q620Cpu = true, .eeprom = true}},
}};

// Slot numbers run from 1 to kViewNumberLimit - 1; zero and anything past the array are never
// written.
bool InSlotRange(int viewNumber) { return viewNumber > 0 && viewNumber < kViewNumberLimit; }

}  // namespace

CCommandState::CCommandState(std::function<bool(int)> viewAvailable) : m_viewAvailable(std::move(viewAvailable)) {}

void CCommandState::SetForMode(CommMode mode) {
    // A mode outside ModeNone..ModeSerial takes the first row, so only Properties stays enabled.
    const ModeRow& row = kFlagsByMode[mode >= ModeNone && mode <= ModeSerial ? mode : ModeNone];
    m_mode = row.mode;
    m_regs = row.regs;
}

// The slots are left as they are, so a later ViewClosed with nothing open still reloads the mode's
// flags.
void CCommandState::DisableAll() {
    m_mode = {};
    m_regs = {};
}

bool CCommandState::FlagSet(CommandFlag flag) const {
    switch (flag) {
        case CommandFlag::Connect: return m_mode.connect;
        case CommandFlag::Select: return m_mode.select;
        case CommandFlag::Download: return m_mode.download;
        case CommandFlag::Reset: return m_mode.reset;
        case CommandFlag::Memory: return m_mode.memory;
        case CommandFlag::Properties: return m_mode.properties;
        case CommandFlag::Regs6271: return m_regs.regs6271;
        case CommandFlag::Regs6273: return m_regs.regs6273;
        case CommandFlag::RegsQ620: return m_regs.regsQ620;
        case CommandFlag::Q620Cpu: return m_regs.q620Cpu;
        case CommandFlag::Eeprom: return m_regs.eeprom;
        case CommandFlag::Always: return true;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// The fixed commands test a mode flag and, for window commands, whether that view can be made;
// every other ID goes through the register command table.
bool CCommandState::IsEnabled(uint32_t commandId, ChipType chip) const {
    switch (commandId) {
        case CmdConnect: return m_mode.connect;
        case CmdProperties: return m_mode.properties;
        case CmdResetIop: return m_mode.reset;
        case CmdSelectDevice: return m_mode.select && ViewAvailable(ViewSelectDevice);
        // Download stays disabled for Chip6275 whatever the mode.
        case CmdDownload: return m_mode.download && chip != Chip6275 && ViewAvailable(ViewDownload);
        case CmdMemory: return m_mode.memory && ViewAvailable(ViewMemory);
        case CmdSerialEeprom: return m_regs.eeprom && ViewAvailable(EepromViewFor(chip));
        default: break;
    }
    // An ID that is neither a fixed command nor in the register table is disabled.
    const RegisterCommand* command = FindRegisterCommand(commandId);
    return command && FlagSet(command->flag) && ViewAvailable(command->viewNumber);
}

ToolWindow* CCommandState::Open(int viewNumber, CommMode mode, const std::function<ToolWindow*()>& create) {
    const ToolView* view = FindToolView(viewNumber);
    // An unknown view number returns before any slot is read or changed.
    if (!view) return nullptr;
    // A second Open of the same view raises the window and leaves every flag untouched.
    if (ToolWindow* open = m_slots[viewNumber]) {
        open->BringToFront();
        return open;
    }
    ToolWindow* window = create();
    if (!window) {
        // Nothing came up: leave the commands as they are for the mode.
        ViewClosed(viewNumber, mode);
        return nullptr;
    }
    m_slots[viewNumber] = window;
    // Register flags stay set for other kinds of window, so register windows can still open and
    // their own commands can raise them.
    m_mode = {};
    // While the device selection or download window is open no register
    // window may open; its own command stays to bring it forward.
    if (view->kind == ViewKind::SelectDevice) {
        m_regs = {};
        m_mode.select = true;
    } else if (view->kind == ViewKind::Download) {
        m_regs = {};
        m_mode.download = true;
    }
    return window;
}

void CCommandState::ViewClosed(int viewNumber, CommMode mode) {
    // The restore check runs even for a number outside the slot range.
    if (InSlotRange(viewNumber)) m_slots[viewNumber] = nullptr;
    if (!AnyOpen()) SetForMode(mode);
}

bool CCommandState::AnyOpen() const {
    for (ToolWindow* window : m_slots)
        if (window) return true;
    return false;
}
