#include "app/GuiModule.h"

#include <dlfcn.h>

#include <system_error>

#include "app/DataDirectory.h"

namespace {

const std::filesystem::path kModuleSubdirectory = std::filesystem::path("lib") / "tarvik";

}  // namespace

std::filesystem::path GuiModuleFor(const std::filesystem::path& executable) {
    const std::filesystem::path bin = executable.parent_path();
    const std::filesystem::path built = bin / kModuleSubdirectory / kGuiModuleFile;
    std::error_code error;
    if (std::filesystem::exists(built, error)) return built.lexically_normal();
    return (bin.parent_path() / kModuleSubdirectory / kGuiModuleFile).lexically_normal();
}

int RunGuiModule(int argc, char** argv, const CommandLine& options, std::FILE* errors) {
    const auto executable = RunningExecutable();
    if (!executable) {
        std::fprintf(errors, "tarvik: cannot find the user interface module: /proc/self/exe is unreadable\n");
        return 1;
    }
    const std::string module = GuiModuleFor(*executable).string();
    // Bound lazily, so that the functions a run never calls cost nothing at
    // start-up (the module is linked with no undefined symbols). It stays
    // loaded until the process ends: Qt's exit handlers run its code.
    void* handle = ::dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL);
    auto entry = handle ? reinterpret_cast<GuiEntry>(::dlsym(handle, kGuiEntrySymbol)) : nullptr;
    if (!entry) {
        std::fprintf(errors, "tarvik: cannot load the user interface module %s: %s\n", module.c_str(), ::dlerror());
        return 1;
    }
    return entry(argc, argv, options);
}
