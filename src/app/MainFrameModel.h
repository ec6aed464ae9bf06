#pragma once
// The main window's decisions without its widgets: command states and tool
// window slots, the mode display, the connect/disconnect toggle, Reset IOP,
// the checks before the EEPROM utility opens, and the property sheet title.

#include <functional>
#include <string>

#include "app/CommandState.h"
#include "app/ModeDisplay.h"
#include "app/StartupMessage.h"
#include "app/TarvikApp.h"

enum class ConnectOutcome {
    Failed,             // the board did not connect; nothing changed
    Connected,          // serial mode
    Disconnected,       // back in PCI mode on the selected device
    OfferStartupChoice  // mode None: the start-up choice is offered again
};

class CMainFrameModel {
public:
    CMainFrameModel(CTarvikApp& app, std::function<bool(int viewNumber)> viewAvailable = {});

    CCommandState& Commands() { return m_commands; }
    const CCommandState& Commands() const { return m_commands; }
    bool IsEnabled(uint32_t commandId) const { return m_commands.IsEnabled(commandId, m_app.Context().CurrentChip()); }

    // Sets the commands for the current mode and returns what to show.
    ModeDisplay UpdateModeDisplay();
    void DisableAll() { m_commands.DisableAll(); }
    void ViewClosed(int viewNumber) { m_commands.ViewClosed(viewNumber, m_app.Context().m_mode); }

    // The serial link hung up; the mode display says so.
    bool LinkLost() const;

    // Command 1034: serial connect from mode None or PCI, disconnect in
    // serial mode.
    ConnectOutcome ToggleConnection();

    // Command 32813; reports a chip it cannot reset, and a reset in the status bar.
    void ResetIop();

    // Command 32787 before its window opens: in PCI mode a chip without an
    // EEPROM needs the user's consent, in serial mode the board must offer
    // EEPROM access. False ends the command.
    bool SerialEepromMayOpen();
    // The EEPROM utility window of the current chip type; 0 for none.
    int EepromView() const { return EepromViewFor(m_app.Context().CurrentChip()); }

    // The EEPROM file utility (an EEPROM view without a board) offers the
    // start-up choice again when it closes.
    bool OffersStartupChoiceOnClose(int viewNumber) const {
        return m_app.Context().m_mode == ModeNone && ChipOfEepromView(viewNumber) != ChipNone;
    }

    // The request of the start-up dialog's "Edit Values" for chip type 1 to 4.
    void SetEditChip(ChipType chip) { m_app.Context().m_device.chipType = chip; }

    // Title of the property sheet of the Properties command.
    std::string PropertiesTitle() const;

    StartupPlan PlanStartupMessage(int matchState) const { return ::PlanStartupMessage(m_app.Context(), matchState); }

private:
    CTarvikApp& m_app;
    CCommandState m_commands;
};

constexpr const char* kDefaultPropertiesTitle = "Default Properties";
constexpr const char* kIopResetStatus = "IOP reset";
