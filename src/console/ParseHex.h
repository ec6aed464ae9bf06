#pragma once
// Hexadecimal text as typed into the console, register views and the device
// configuration page: no prefix, no suffix, at least one digit.

#include <cstdint>
#include <string_view>

// Fails on empty text or on any character that is not a hexadecimal digit.
// Otherwise converts the text as an unsigned number in `base` (2 to 16),
// stopping at the first digit the base does not have; values above
// FFFFFFFF give FFFFFFFF.
bool ParseHex(std::string_view text, int base, uint32_t& value);
