/*
 * Turns main-window commands into calls on the application and its shared device context, and
 * keeps the command enable states in step with the communication mode. UpdateModeDisplay both sets
 * the commands and builds the display, so callers change the mode first and call it afterwards.
 * The connect, reset and EEPROM checks read the context afresh on every call.
 */
#include "app/MainFrameModel.h"

#include "access/StatusNotes.h"
#include "serial/SerialLink.h"

CMainFrameModel::CMainFrameModel(CTarvikApp& app, std::function<bool(int)> viewAvailable)
    : m_app(app), m_commands(std::move(viewAvailable)) {}

ModeDisplay CMainFrameModel::UpdateModeDisplay() {
    const DeviceContext& ctx = m_app.Context();
    m_commands.SetForMode(ctx.m_mode);
    return DescribeMode(ctx);
}

bool CMainFrameModel::LinkLost() const { return SerialLinkLost(m_app.Context()); }

ConnectOutcome CMainFrameModel::ToggleConnection() {
    DeviceContext& ctx = m_app.Context();
    if (ctx.m_mode != ModeSerial) {
        return m_app.SerialConnect() ? ConnectOutcome::Connected : ConnectOutcome::Failed;
    }
    // SerialDisconnect returns true only when no PCI device exists and the mode falls back to
    // None; only then is the start-up choice offered again.
    return m_app.SerialDisconnect() ? ConnectOutcome::OfferStartupChoice : ConnectOutcome::Disconnected;
}

void CMainFrameModel::ResetIop() {
    DeviceContext& ctx = m_app.Context();
    CChipAccess* access = ctx.m_pAccess;
    // A missing access object and a failed reset both give the same message; only a successful
    // reset is noted in the status bar.
    if (!access || !access->ResetIop(ctx.m_hDevice, 0)) {
        ctx.Ask().Message("ERROR: Unknown QIV Chip type - unable to reset IOP.");
        return;
    }
    NoteStatus(ctx, kIopResetStatus);
}

bool CMainFrameModel::SerialEepromMayOpen() {
    DeviceContext& ctx = m_app.Context();
    switch (ctx.m_mode.load()) {
        case ModePci: {
            int status = 0;
            if (ctx.Api().QivSerialEepromPresent(ctx.m_hDevice, &status)) return true;
            return ctx.Ask().Ask("WARNING: The QIV Chip reports no EEPROM present or a blank one.\n"
                                 "Attempts to read EEPROM when none is present may result in\n"
                                 "a system crash.\n\nAre you sure you want to continue?",
                                 PromptButtons::YesNo, PromptIcon::Error) == PromptAnswer::Yes;
        }
        case ModeSerial: {
            const CSerialChipAccess* serial = SerialAccessOf(ctx);
            if (serial && (serial->Identity().boardCaps & BoardIdentity::kCapsEeprom)) return true;
            ctx.Ask().Message("ERROR: Connected IOP does not support local EEPROM access\nthrough a Serial connection.");
            return false;
        }
        // Mode None has nothing to check, so the command goes on.
        case ModeNone: break;
    }
    return true;
}

std::string CMainFrameModel::PropertiesTitle() const {
    const std::string& path = m_app.Context().m_propPath;
    // An empty properties path gives the default title; otherwise the file name part of the path
    // follows the prefix.
    return path.empty() ? kDefaultPropertiesTitle : "Properties from File: " + FileNamePart(path);
}
