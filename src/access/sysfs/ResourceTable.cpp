/*
 * Parses the sysfs resource text line by line into the first six windows, with each line split
 * into three hexadecimal tokens on spaces and tabs.
 */
#include "access/sysfs/ResourceTable.h"

#include <algorithm>
#include <limits>

#include "access/sysfs/SysfsText.h"

namespace {

// Resource flag bits of the kernel's resource file.
constexpr uint64_t kFlagIo = 0x100;
constexpr uint64_t kFlagMemory = 0x200;

// Returns the next token and leaves `line` just after it; an empty view means no token is left.
std::string_view NextToken(std::string_view& line) {
    const size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(begin);
    const size_t end = std::min(line.find_first_of(" \t"), line.size());
    const std::string_view token = line.substr(0, end);
    line.remove_prefix(end);
    return token;
}

std::optional<BarResource> ParseLine(std::string_view line) {
    const auto start = ParseHexNumber(NextToken(line));
    const auto end = ParseHexNumber(NextToken(line));
    const auto flags = ParseHexNumber(NextToken(line));
    if (!start || !end || !flags || !NextToken(line).empty()) return std::nullopt;
    // An all-zero line is an unused window, not an error.
    if (*start == 0 && *end == 0) return BarResource{};
    // A span covering the whole 64-bit space would make the size below wrap to 0. For start
    // FE000000h, end FE00FFFFh and flags 200h, the window is Memory with size 10000h.
    if (*end < *start || *end - *start == std::numeric_limits<uint64_t>::max()) return std::nullopt;
    // The memory bit is tested first, so it decides the kind when both bits are set.
    const BarKind kind = (*flags & kFlagMemory) ? BarKind::Memory : (*flags & kFlagIo) ? BarKind::Io : BarKind::Absent;
    if (kind == BarKind::Absent) return BarResource{};
    return BarResource{kind, *start, *end - *start + 1};
}

}  // namespace

std::optional<ResourceTable> ParseResourceTable(std::string_view text) {
    ResourceTable table{};
    for (int bar = 0; bar < kPciBarCount && !text.empty(); ++bar) {
        const size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        const auto resource = ParseLine(line);
        if (!resource) return std::nullopt;
        table[static_cast<size_t>(bar)] = *resource;
    }
    return table;
}
