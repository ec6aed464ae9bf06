/*
 * Finds the folder of the module holding this code through dladdr, and loads the print module from
 * a given folder with dlopen, making a service through its exported entry function.
 */
#include "app/ui/PrintService.h"

#include <dlfcn.h>

std::filesystem::path UserInterfaceFolder() {
    Dl_info info{};
    // An empty path results when dladdr cannot name the module.
    if (::dladdr(reinterpret_cast<void*>(&UserInterfaceFolder), &info) == 0 || info.dli_fname == nullptr) return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

std::unique_ptr<PrintService> LoadPrintService(const std::filesystem::path& folder, std::string& error) {
    const std::string module = (folder / kPrintModuleFile).string();
    // Stays loaded: services it made may outlive any handle kept here.
    void* handle = ::dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL);
    auto entry = handle ? reinterpret_cast<PrintEntry>(::dlsym(handle, kPrintEntrySymbol)) : nullptr;
    if (!entry) {
        // The loader's message covers a failing dlopen or dlsym; with none, the missing entry
        // point is named.
        const char* reason = ::dlerror();
        error = module + ": " + (reason ? reason : "no entry point");
        return nullptr;
    }
    return std::unique_ptr<PrintService>(entry());
}
