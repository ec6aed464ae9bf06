#pragma once
// A device's six PCI address windows as the sysfs `resource` file lists
// them: one line per window, "start end flags" in hexadecimal.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

constexpr int kPciBarCount = 6;

enum class BarKind { Absent, Memory, Io };

struct BarResource {
    BarKind kind = BarKind::Absent;
    uint64_t start = 0;  // bus address, or the first port of an I/O window
    uint64_t size = 0;
};

using ResourceTable = std::array<BarResource, kPciBarCount>;

// Lines beyond the sixth (expansion ROM, bridge windows) are ignored; missing
// lines are absent windows. nullopt when one of the six lines is malformed.
std::optional<ResourceTable> ParseResourceTable(std::string_view text);
