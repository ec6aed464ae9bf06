#include "app/Backend.h"

#include "access/sysfs/SysfsQivApi.h"
#include "sim/SimQivApi.h"

std::unique_ptr<QivApi> MakeBackend(const CommandLine& options) {
    if (options.simulate) return std::make_unique<SimQivApi>(SimBus::ForChips(options.simulatedChips, options.simStateDir));
    return std::make_unique<SysfsQivApi>();
}
