/*
 * Builds and reads the text frames of the board's serial protocol. It maps access widths to read
 * and write command letters and back. It wraps a command and argument in the frame prefix and CR,
 * and wraps reply text in SOH and CR. ParseNumber reads hex leniently, stopping at the first
 * non-digit and saturating, while ParseReplyNumber accepts only text that is entirely a hex
 * number.
 */
#include "serial/IopFrames.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <limits>

namespace iop {
namespace {

struct WidthCommands {
    int width;
    char read;
    char write;
};

// Each width has a lower-case read letter and an upper-case write letter.
constexpr std::array<WidthCommands, 4> kWidthCommands{{{1, 'g', 'G'}, {2, 'h', 'H'}, {4, 'i', 'I'}, {8, 'j', 'J'}}};

// Returns null for any other width, so the two command lookups give nothing.
const WidthCommands* CommandsForWidth(int width) {
    for (const auto& row : kWidthCommands)
        if (row.width == width) return &row;
    return nullptr;
}

// Returns -1 for anything that is not a hex digit, in either case.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<char> ReadCommandFor(int width) {
    const WidthCommands* row = CommandsForWidth(width);
    return row ? std::optional(row->read) : std::nullopt;
}

std::optional<char> WriteCommandFor(int width) {
    const WidthCommands* row = CommandsForWidth(width);
    return row ? std::optional(row->write) : std::nullopt;
}

// Returns 0 for a letter that is in no row.
int WidthOfCommand(char command) {
    for (const auto& row : kWidthCommands)
        if (row.read == command || row.write == command) return row.width;
    return 0;
}

bool IsWriteCommand(char command) {
    for (const auto& row : kWidthCommands)
        if (row.write == command) return true;
    return false;
}

// kFramePrefix, then the command letter and its argument, ended by CR.
std::string BuildFrame(char command, std::string_view argument) {
    std::string frame(kFramePrefix);
    frame += command;
    frame += argument;
    frame += kCr;
    return frame;
}

std::string BuildReply(std::string_view text) {
    std::string frame(1, kSoh);
    frame += text;
    frame += kCr;
    return frame;
}

std::string FormatHex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string FormatAddress(uint32_t low, uint32_t high) {
    if (high == 0) return FormatHex(low);
    char text[24];
    // The low word is padded to 8 digits so the two words join; high 1 and low 0x20 give
    // "100000020".
    std::snprintf(text, sizeof text, "%x%08x", high, low);
    return text;
}

uint64_t ParseNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // "0x" is skipped only when a hex digit follows, so "0x" alone reads the '0' and stops at 'x',
    // giving 0.
    const bool prefixed = text.size() - i >= 3 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                          HexDigitValue(text[i + 2]) >= 0;
    if (prefixed) i += 2;
    uint64_t value = 0;
    bool saturated = false;
    for (; i < text.size(); ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0) break;
        // A value above max/16 would lose its top bits on the next shift, so the result becomes
        // the maximum while reading continues.
        if (value > (std::numeric_limits<uint64_t>::max() >> 4)) saturated = true;
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    return saturated ? std::numeric_limits<uint64_t>::max() : value;
}

std::optional<uint64_t> ParseReplyNumber(std::string_view text) {
    constexpr size_t kMaxDigits = 16;
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // The prefix is removed only when something follows it; a bare "0x" fails later at 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    // At most 16 digits fit in 64 bits, so the loop cannot overflow; blank or empty text yields
    // nothing.
    if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    return value;
}

}  // namespace iop
