#pragma once
// Hexadecimal text as typed into the console, register views, editors and
// the device configuration page: no prefix, no suffix, at least one digit.

#include <cstdint>
#include <optional>
#include <string_view>

// Fails on empty text or on any character that is not a hexadecimal digit.
// Otherwise converts the text as an unsigned number in `base` (2 to 16),
// stopping at the first digit the base does not have; values above
// FFFFFFFF give FFFFFFFF.
bool ParseHex(std::string_view text, int base, uint32_t& value);

// The rule for a hexadecimal field the user fills in: its value, or nothing
// when the text breaks the rule and the field is to be refused with
// kNonHexMessage.
std::optional<uint32_t> ReadHexField(std::string_view text);

constexpr std::string_view kNonHexMessage = "You entered a non-hex value, please enter a hex number again!";
