#pragma once
// Upper-case hexadecimal numbers as the console prints them ("%0*lX"). Dumps
// format every unit, so this avoids the printf machinery.

#include <algorithm>
#include <cstdint>
#include <string>

// Appends `value` in at least `digits` (up to 8) digits, zero-padded.
inline void AppendHex(std::string& out, uint32_t value, int digits) {
    char text[8];
    int length = 0;
    const int wanted = std::min(digits, 8);
    uint32_t rest = value;
    do {
        text[7 - length++] = "0123456789ABCDEF"[rest & 0xF];
        rest >>= 4;
    } while (rest != 0 || length < wanted);
    out.append(text + 8 - length, static_cast<size_t>(length));
}

// `value` in at least `digits` (up to 8) digits, zero-padded.
inline std::string Hex(uint32_t value, int digits) {
    std::string text;
    AppendHex(text, value, digits);
    return text;
}
