/*
 * Installs the program's serial access object into the device context. It then finds it again by
 * downcasting the context's access pointers, for the terminal pane's hooks and for lost-link
 * checks.
 */
#include "serial/SerialLink.h"

CSerialChipAccess& InstallSerialAccess(DeviceContext& ctx) {
    auto access = std::make_unique<CSerialChipAccess>(ctx);
    // Reference taken before the move, since access is empty afterwards.
    CSerialChipAccess& installed = *access;
    ctx.SetSerialAccess(std::move(access), [&installed] { installed.ClosePort(); });
    return installed;
}

CSerialChipAccess* SerialAccessOf(DeviceContext& ctx) { return dynamic_cast<CSerialChipAccess*>(&ctx.SerialAccess()); }

bool SerialLinkLost(const DeviceContext& ctx) {
    if (ctx.m_mode != ModeSerial) return false;
    // Another access type gives a null cast, and so no lost link.
    const auto* access = dynamic_cast<const CSerialChipAccess*>(ctx.m_pAccess.load());
    return access && access->IsLost();
}

std::function<void(char)> TerminalKeyOutput(DeviceContext& ctx) {
    return [&ctx](char key) {
        if (CSerialChipAccess* access = SerialAccessOf(ctx)) access->WritePort(&key, 1);
    };
}

std::function<void(TextSink*)> TerminalReaderAttachment(DeviceContext& ctx) {
    return [&ctx](TextSink* pane) {
        if (CSerialChipAccess* access = SerialAccessOf(ctx)) access->SetTerminalView(pane);
    };
}
