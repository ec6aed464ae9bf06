#pragma once
// How a chip is recognised on an open device: by the upper half of its
// identification register, or for the 6275, which has none, by its name text.

#include <cstdint>
#include <functional>
#include <string_view>

#include "access/ChipTypes.h"

constexpr uint32_t kBridgeIdRegister = 0x70;  // 6271 and 6273
constexpr uint32_t kQ620IdRegister = 0xE8;

// Reads register 70h, then E8h only if 70h did not identify the chip, then
// looks at the name text. ChipNone when nothing matches.
ChipType RecogniseChipType(const std::function<uint32_t(uint32_t offset)>& readRegister, std::string_view serialText);
