#pragma once
// Host addresses of the current board's spaces and DMA scratch buffer, as
// the device library hands them out. The console's variables and the memory
// window's spaces are both read from here.

#include <array>
#include <cstdint>

#include "access/DeviceContext.h"

// An address the device library does not provide.
constexpr uint32_t kNoHostAddress = 0xFFFFFFFF;

struct VariableTable {
    uint32_t qiv = 0;    // memory-mapped register space (first base address)
    uint32_t qivIo = 0;  // second base address; kNoHostAddress when the chip has none
    std::array<uint32_t, 4> s{};  // local spaces 0 to 3
    uint32_t hbuf = 0;            // scratch buffer: host address,
    uint32_t hbufPhysical = 0;    // bus address,
    uint32_t hbufSize = 0;        // size in bytes
};

// Reloads `table` from the current device: in serial mode the scratch buffer
// is marked absent, otherwise the buffer and the base addresses are read and
// assigned by chip type. False, with the table unchanged, when the base
// addresses cannot be read.
bool ReloadVariableTable(DeviceContext& ctx, VariableTable& table);
