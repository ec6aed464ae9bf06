#include "app/ui/FontConfigWarmUp.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>

#include <optional>

namespace {

constexpr char kFontConfigLibrary[] = "libfontconfig.so.1";
// The library's initialiser: reads the configuration files and the font
// caches into the process-wide current configuration, which later callers
// (the toolkit among them) take as it is.
constexpr char kInitSymbol[] = "FcInit";
using FcInitFunction = int (*)();

// The initialiser of the library the toolkit has already loaded, if it has.
FcInitFunction LoadedInit() {
    void* handle = ::dlopen(kFontConfigLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return nullptr;
    auto init = reinterpret_cast<FcInitFunction>(::dlsym(handle, kInitSymbol));
    ::dlclose(handle);  // drops only the reference taken here
    return init;
}

// The processors this process may run on other than the caller's.
std::optional<cpu_set_t> OtherProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::nullopt;
    if (const int current = ::sched_getcpu(); current >= 0) CPU_CLR(current, &allowed);
    if (CPU_COUNT(&allowed) == 0) return std::nullopt;
    return allowed;
}

}  // namespace

FontConfigWarmUp::FontConfigWarmUp() {
    const std::optional<cpu_set_t> others = OtherProcessors();
    const FcInitFunction init = others ? LoadedInit() : nullptr;
    if (!init) return;
    m_thread = std::thread(init);
    // A new thread waits on its creator's processor until the scheduler
    // spreads it, often milliseconds later, when the work it should overlap
    // is over: it is moved to another processor at once.
    ::pthread_setaffinity_np(m_thread.native_handle(), sizeof *others, &*others);
}

void FontConfigWarmUp::Wait() {
    if (m_thread.joinable()) m_thread.join();
}
