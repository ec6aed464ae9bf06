#pragma once
// What stands behind the host windows of a simulated board: its register
// file (memory or I/O base address), a local space that translates through
// the chip's current range and remap registers to the local bus, and the
// DMA scratch buffer. Each access holds the board's lock.

#include <cstdint>
#include <memory>

#include "access/HostWindowMap.h"
#include "sim/SimBoard.h"

// The window of base address register `bar`, or null where the board has none.
std::shared_ptr<HostWindowTarget> MakeBarWindow(std::shared_ptr<SimBoard> board, size_t bar);
std::shared_ptr<HostWindowTarget> MakeCommonBufferWindow(std::shared_ptr<SimBoard> board);
