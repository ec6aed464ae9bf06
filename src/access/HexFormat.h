#pragma once
// Upper-case hexadecimal numbers as the console prints them ("%0*lX"). Dumps
// format every unit, so this avoids the printf machinery and writes a byte's
// two digits at once from a table.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>

// The two digits of every byte value, "00" to "FF", one after the other.
inline constexpr std::array<char, 512> kHexPairs = [] {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (size_t byte = 0; byte < 256; ++byte) {
        pairs[2 * byte] = kDigits[byte >> 4];
        pairs[2 * byte + 1] = kDigits[byte & 0xF];
    }
    return pairs;
}();

// Writes the low `digits` (1 to 8) digits of `value` at `out`, higher
// digits cut off; returns the position after them.
inline char* WriteHexDigits(char* out, uint32_t value, int digits) {
    if (digits % 2 != 0) *out++ = kHexPairs[2 * ((value >> (4 * (digits - 1))) & 0xF) + 1];
    for (int shift = 8 * (digits / 2 - 1); shift >= 0; shift -= 8) {
        const char* pair = &kHexPairs[2 * ((value >> shift) & 0xFF)];
        *out++ = pair[0];
        *out++ = pair[1];
    }
    return out;
}

// Appends `value` in at least `digits` (up to 8) digits, zero-padded.
inline void AppendHex(std::string& out, uint32_t value, int digits) {
    const int significant = std::max(1, static_cast<int>(std::bit_width(value) + 3) / 4);
    const auto length = std::max(std::min(digits, 8), significant);
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(length));
    WriteHexDigits(out.data() + at, value, length);
}

// `value` in at least `digits` (up to 8) digits, zero-padded.
inline std::string Hex(uint32_t value, int digits) {
    std::string text;
    AppendHex(text, value, digits);
    return text;
}
