#pragma once
// The board's memory as every tool reaches it, one unit of 1, 2 or 4 bytes
// at a time. In serial mode an address is on the IOP's local bus and goes
// through the current access object, which reports its own failures;
// otherwise it is a host address resolved by the device library's
// host-window map, so an address outside every window is a fault, never a
// pointer. Callers report faults in their own words.

#include <cstddef>
#include <cstdint>

#include "access/DeviceContext.h"

enum class MemoryFault {
    None,
    OutsideWindows,  // the host address lies in no mapped window
    LinkFailed,      // the access object failed (and has said so) or there is none
};

struct MemoryResult {
    MemoryFault fault = MemoryFault::None;
    uint32_t faultAddress = 0;
    explicit operator bool() const { return fault == MemoryFault::None; }
};

// The bits a unit of 1, 2 or 4 bytes holds.
inline uint32_t UnitMask(int width) { return width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1; }

MemoryResult ReadBoardUnit(DeviceContext& ctx, uint32_t address, int width, uint32_t& value);
// Up to `count` consecutive units through the host-window map with one
// lookup; returns how many were read and reports no fault: the caller reads
// the unit the run stopped at with ReadBoardUnit to learn why. In serial mode
// it reads none, as the link carries one unit per exchange.
size_t ReadBoardUnits(DeviceContext& ctx, uint32_t address, int width, size_t count, uint32_t* values);
// A written value is cut to the unit.
MemoryResult WriteBoardUnit(DeviceContext& ctx, uint32_t address, int width, uint32_t value);
