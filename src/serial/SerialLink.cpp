#include "serial/SerialLink.h"

#include <algorithm>

#include "sim/monitor/PtyBoard.h"

CSerialChipAccess& InstallSerialAccess(DeviceContext& ctx) {
    auto access = std::make_unique<CSerialChipAccess>(ctx);
    CSerialChipAccess& installed = *access;
    ctx.SetSerialAccess(std::move(access), [&installed] { installed.ClosePort(); });
    return installed;
}

CSerialChipAccess* SerialAccessOf(DeviceContext& ctx) { return dynamic_cast<CSerialChipAccess*>(&ctx.SerialAccess()); }

bool ConfigureSerialLink(DeviceContext& ctx, const std::string& device, const std::vector<ChipType>& emulatedChips) {
    CSerialChipAccess* access = SerialAccessOf(ctx);
    if (!access) return false;
    if (!device.empty()) {
        access->SetDeviceOverride(device);
        return true;
    }
    const auto chip = std::find_if(emulatedChips.begin(), emulatedChips.end(), HasResidentMonitor);
    if (chip == emulatedChips.end()) return true;
    std::string error;
    auto board = PtyBoard::Create(*chip, MonitorOptions{}, error);
    if (!board) {
        ctx.Ask().Message("ERROR: Unable to start the emulated board.\n\n" + error);
        return false;
    }
    access->UseLocalBoard(std::move(board));
    return true;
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
