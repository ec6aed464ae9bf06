/*
 * Parses bare hexadecimal-digit text in a chosen base, saturating at 0xFFFFFFFF, and wraps it as
 * an optional for form fields.
 */
#include "access/ParseHex.h"

#include <algorithm>
#include <cctype>

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Only hexadecimal digits reach this function, so letters map to 10 through 15.
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

}  // namespace

bool ParseHex(std::string_view text, int base, uint32_t& value) {
    if (text.empty() || base < 2 || base > 16) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    uint64_t result = 0;
    for (char c : text) {
        const int digit = DigitValue(c);
        // Example: "1A2" in base 10 stops at 'A' (digit 10) and gives 1.
        if (digit >= base) break;
        // Saturating after each digit keeps the 64-bit result from overflowing on long text.
        result = std::min<uint64_t>(result * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit), 0xFFFFFFFFu);
    }
    value = static_cast<uint32_t>(result);
    return true;
}

std::optional<uint32_t> ReadHexField(std::string_view text) {
    uint32_t value = 0;
    return ParseHex(text, 16, value) ? std::optional<uint32_t>(value) : std::nullopt;
}
