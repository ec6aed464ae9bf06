#pragma once
// The dump layout shared by memory and port displays: lines of 16 bytes,
// "%08lX:  " address, one hexadecimal group per unit, then the bytes as
// ASCII; a short last line is padded so its ASCII column lines up.

#include <cstddef>
#include <cstdint>
#include <functional>

struct CommandContext;

struct DumpSource {
    // Reads up to `count` units from `address` without reporting a failure
    // and returns how many it read; the rest are read one by one. Empty when
    // the source has no faster way.
    std::function<size_t(uint32_t address, size_t count, uint32_t* values)> readRun;
    // Reads the unit at `address`; false ends the dump where it stands.
    std::function<bool(uint32_t address, uint32_t& value)> read;
    // Called with the address behind each unit shown.
    std::function<void(uint32_t next)> advanced;
    bool asciiLeastSignificantFirst;
};

// Shows units of `width` (1, 2 or 4) bytes from `start` until `count` bytes (rounded up
// to whole units, at least one unit) are shown.
void DumpUnits(const CommandContext& ctx, uint32_t start, uint32_t count, int width, const DumpSource& source);

// The byte count of a "start end-or-length" range: a second value above the
// start is the end, below it a length; equal to it one byte; 0 gives `whenZero`.
uint32_t RangeCount(uint32_t start, uint32_t second, uint32_t whenZero);
