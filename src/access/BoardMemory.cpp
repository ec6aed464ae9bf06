/*
 * Carries reads and writes of 1, 2 or 4-byte units to board memory. Reach picks the path by the
 * context's mode: the access object in serial mode, the host-window map otherwise. It turns the
 * outcome into a MemoryResult that carries the address on failure.
 */
#include "access/BoardMemory.h"

namespace {

// Serial mode goes through the access object, every other mode through the
// host-window map.
template <typename ThroughLink, typename ThroughWindows>
MemoryResult Reach(DeviceContext& ctx, uint32_t address, ThroughLink throughLink, ThroughWindows throughWindows) {
    if (ctx.m_mode == ModeSerial) {
        CChipAccess* access = ctx.m_pAccess;
        // A missing access object counts as LinkFailed too.
        if (access && throughLink(*access) == kAccessSuccess) return {};
        return {MemoryFault::LinkFailed, address};
    }
    if (throughWindows(ctx.Api().HostWindows())) return {};
    return {MemoryFault::OutsideWindows, address};
}

}  // namespace

MemoryResult ReadBoardUnit(DeviceContext& ctx, uint32_t address, int width, uint32_t& value) {
    return Reach(
        ctx, address, [&](CChipAccess& access) { return access.MemoryRead(ctx.m_hDevice, address, value, width); },
        [&](HostWindowMap& windows) { return windows.Load(address, width, value); });
}

size_t ReadBoardUnits(DeviceContext& ctx, uint32_t address, int width, size_t count, uint32_t* values) {
    if (ctx.m_mode == ModeSerial) return 0;
    return ctx.Api().HostWindows().LoadUnits(address, width, count, values);
}

MemoryResult WriteBoardUnit(DeviceContext& ctx, uint32_t address, int width, uint32_t value) {
    // The value is masked before either path sees it, so with width 1 the value 0x1234 is written
    // as 0x34.
    value &= UnitMask(width);
    return Reach(
        ctx, address, [&](CChipAccess& access) { return access.MemoryWrite(ctx.m_hDevice, address, value, width); },
        [&](HostWindowMap& windows) { return windows.Store(address, width, value); });
}
