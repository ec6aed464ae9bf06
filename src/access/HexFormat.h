#pragma once
// Upper-case hexadecimal numbers as the console prints them ("%0*lX"). Dumps
// format every unit, so this avoids the printf machinery.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

// Appends `value` in at least `digits` (up to 8) digits, zero-padded.
inline void AppendHex(std::string& out, uint32_t value, int digits) {
    const int significant = std::max(1, static_cast<int>(std::bit_width(value) + 3) / 4);
    const auto length = static_cast<size_t>(std::max(std::min(digits, 8), significant));
    const size_t at = out.size();
    out.resize(at + length);
    uint32_t rest = value;
    for (size_t i = length; i-- > 0; rest >>= 4) out[at + i] = "0123456789ABCDEF"[rest & 0xF];
}

// `value` in at least `digits` (up to 8) digits, zero-padded.
inline std::string Hex(uint32_t value, int digits) {
    std::string text;
    AppendHex(text, value, digits);
    return text;
}
