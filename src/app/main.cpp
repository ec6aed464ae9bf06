// The tarvik program: parses the command line, chooses the device library
// backend and starts the main window, the headless console or a listing.

#include <cstdio>
#include <string>
#include <vector>

#include "access/Version.h"
#include "app/Backend.h"
#include "app/CommandLine.h"
#include "app/EepromTransfer.h"
#include "app/GuiModule.h"
#include "app/HeadlessConsole.h"
#include "app/HeadlessDownload.h"
#include "app/RegisterListing.h"
#include "app/TarvikApp.h"
#include "sim/SimBoardState.h"

namespace {

// Prints the scanned devices to stdout and exits 0, or reports an empty scan on stderr and exits
// 1. The prompter writes to stderr and answers No to any question that start-up asks.
int ListDevices(const CommandLine& options) {
    TextPrompter prompter(stderr, PromptAnswer::No);
    CTarvikApp app(MakeBackend(options), prompter);
    // Startup reads the default properties file, so the listing also reflects matching against it.
    app.Startup();
    if (app.Context().m_scanList.Empty()) {
        std::fprintf(stderr, "tarvik: no QIV devices found\n");
        return 1;
    }
    std::fputs(DeviceListingText(app.Context()).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = "tarvik";
    const CommandLineResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // A command line that fails to parse exits 2, with the reason and the usage text on stderr.
    if (!parsed.options) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(), UsageText(program).c_str());
        return 2;
    }
    const CommandLine& options = *parsed.options;
    if (options.help) {
        std::fputs(UsageText(program).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s (monitor version %s, %s)\n", program.c_str(), ReleaseVersion(), kProgramVersion, kBuildDate);
        return 0;
    }
    // The emulated board's state folder is prepared before any mode is chosen, so every mode below
    // sees it; a failure exits 1.
    if (!options.simStateDir.empty()) {
        if (const auto fault = PrepareStateFolder(options.simStateDir)) {
            std::fprintf(stderr, "%s: --sim-state: %s\n", program.c_str(), fault->c_str());
            return 1;
        }
    }
    // The first requested mode wins, in this order, and with none the main window starts.
    if (options.download || options.readFlash) return RunHeadlessDownload(options);
    if (options.console) return RunHeadlessConsole(options);
    if (!options.eepromReadFile.empty() || !options.eepromWriteFile.empty()) return RunEepromTransfer(options);
    if (options.list) return ListDevices(options);
    if (options.registers) return RunRegisterListing(options);
    return RunGuiModule(argc, argv, options, stderr);
}
