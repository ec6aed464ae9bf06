#pragma once
// How register views show and read values: offset labels, hexadecimal
// fields, the size of a range register and its digit grouping.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "access/HexFormat.h"
#include "access/ParseHex.h"
#include "regviews/RegisterMap.h"

// "(0Ch)", "(1A0h)": at least two upper-case digits.
std::string OffsetLabelText(uint32_t offset);

// The size a range register opens, by its rule; 0 for a register of 0.
uint32_t RangeSize(uint32_t range, SizeRule rule);

// Decimal with at most two commas: 65,536 and 1,048,576; a ten-digit
// size keeps its first four digits together.
std::string GroupedDecimal(uint32_t value);

// A label on one line: each run of line breaks becomes one space.
std::string OneLineLabel(std::string_view label);
