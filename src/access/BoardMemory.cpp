#include "access/BoardMemory.h"

namespace {

MemoryResult Fault(MemoryFault fault, uint32_t address) { return {fault, address}; }

}  // namespace

MemoryResult ReadBoardUnit(DeviceContext& ctx, uint32_t address, int width, uint32_t& value) {
    if (ctx.m_mode == ModeSerial) {
        CChipAccess* access = ctx.m_pAccess;
        if (access && access->MemoryRead(ctx.m_hDevice, address, value, width) == 1) return {};
        return Fault(MemoryFault::LinkFailed, address);
    }
    if (ctx.Api().HostWindows().Load(address, width, value)) return {};
    return Fault(MemoryFault::OutsideWindows, address);
}

MemoryResult WriteBoardUnit(DeviceContext& ctx, uint32_t address, int width, uint32_t value) {
    value &= UnitMask(width);
    if (ctx.m_mode == ModeSerial) {
        CChipAccess* access = ctx.m_pAccess;
        if (access && access->MemoryWrite(ctx.m_hDevice, address, value, width) == 1) return {};
        return Fault(MemoryFault::LinkFailed, address);
    }
    if (ctx.Api().HostWindows().Store(address, width, value)) return {};
    return Fault(MemoryFault::OutsideWindows, address);
}
