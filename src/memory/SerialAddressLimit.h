#pragma once
// The highest local address the memory window may read over the serial link
// on boards whose monitor cannot answer above it, by the device ID the board
// reports. Boards of other device IDs have no limit.

#include <cstdint>

// Whether `address` may be read on the board with `deviceId`.
bool SerialAddressAllowed(uint32_t deviceId, uint32_t address);
