#pragma once
// How a chip is recognised on an open device: by the upper half of its
// identification register, or for the 6275, which has none, by its name text.

#include <cstdint>
#include <functional>
#include <string_view>

#include "access/ChipTypes.h"

// Reads the 6271's and 6273's identification register (70h), then the
// Q620's (E8h) only if the first did not identify the chip, then looks at
// the name text. ChipNone when nothing matches.
ChipType RecogniseChipType(const std::function<uint32_t(uint32_t offset)>& readRegister, std::string_view serialText);
