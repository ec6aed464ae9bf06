#pragma once
// Upper-case hexadecimal numbers as the console prints them.

#include <cstdint>
#include <cstdio>
#include <string>

// `value` in at least `digits` digits, zero-padded ("%0*lX").
inline std::string Hex(uint32_t value, int digits) {
    char text[12];
    std::snprintf(text, sizeof text, "%0*lX", digits, static_cast<unsigned long>(value));
    return text;
}
