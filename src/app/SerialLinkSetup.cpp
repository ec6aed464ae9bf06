/*
 * Points the serial access object at the device named on the command line, or at an emulated board
 * started inside the program. A board that fails to start is reported to the user.
 */
#include "app/SerialLinkSetup.h"

#include <algorithm>

#include "app/Backend.h"
#include "serial/SerialLink.h"
#include "sim/monitor/PtyBoard.h"

bool ConfigureSerialLink(DeviceContext& ctx, const std::string& device, const std::vector<ChipType>& emulatedChips,
                         const std::string& stateDir) {
    CSerialChipAccess* access = SerialAccessOf(ctx);
    // Without a serial access object in the context there is nothing to configure.
    if (!access) return false;
    if (!device.empty()) {
        access->SetDeviceOverride(device);
        return true;
    }
    const auto chip = std::find_if(emulatedChips.begin(), emulatedChips.end(), HasResidentMonitor);
    // When no listed chip has a resident monitor, the access object is left unchanged and the call
    // still counts as success.
    if (chip == emulatedChips.end()) return true;
    std::string error;
    MonitorOptions options;
    options.stateDir = stateDir;
    options.stateReport = ReportSimState;
    auto board = PtyBoard::Create(*chip, options, error);
    if (!board) {
        ctx.Ask().Message("ERROR: Unable to start the emulated board.\n\n" + error);
        return false;
    }
    access->UseLocalBoard(std::move(board));
    return true;
}
