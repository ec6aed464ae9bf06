/*
 * Builds the backend once at start-up: a SimQivApi over the chosen chips and state folder when
 * simulating, otherwise a SysfsQivApi over the default sysfs root.
 */
#include "app/Backend.h"

#include <cstdio>

#include "access/sysfs/SysfsQivApi.h"
#include "sim/SimQivApi.h"

std::unique_ptr<QivApi> MakeBackend(const CommandLine& options) {
    if (options.simulate) {
        auto api = std::make_unique<SimQivApi>(SimBus::ForChips(options.simulatedChips, options.simStateDir, ReportSimState));
        if (options.simIopDelayMs) {
            for (size_t i = 0; i < api->Bus().Count(); ++i)
                api->Bus().Board(i).DownloadMonitor().SetStartUpTime(std::chrono::milliseconds(*options.simIopDelayMs));
        }
        return api;
    }
    return std::make_unique<SysfsQivApi>();
}

void ReportSimState(const std::string& message) { std::fprintf(stderr, "tarvik: %s\n", message.c_str()); }
