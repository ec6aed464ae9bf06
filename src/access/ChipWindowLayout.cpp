/*
 * Builds the per-chip window tables from ChipFacts plus each chip's I/O register window and
 * local-space windows. It also turns a window's range and remap register values into the local bus
 * range it shows.
 */
#include "access/ChipWindowLayout.h"

#include "access/ChipFacts.h"

namespace {

// Bit 0 means different things in the two registers: I/O decoding in a range register, enable in a
// remap register.
constexpr uint32_t kRangeIoSpace = 1u << 0;
constexpr uint32_t kRemapEnable = 1u << 0;
constexpr uint32_t kMemoryAddressMask = 0xFFFFFFF0;

// 6271 and 6273: local spaces 0 and 1 behind windows 2 and 3.
constexpr std::array<LocalSpaceWindow, 2> kBridgeSpaces{{{2, 0x00, 0x04}, {3, 0xF0, 0xF4}}};
// Q620: window 0 holds the chip registers; local spaces 1 and 2 behind windows 1 and 2.
constexpr std::array<LocalSpaceWindow, 2> kQ620Spaces{{{1, 0xA8, 0xAC}, {2, 0xB0, 0xB4}}};
// 6275: local spaces 0 to 3 behind windows 2 to 5.
constexpr std::array<LocalSpaceWindow, 4> k6275Spaces{
    {{2, 0x00, 0x14}, {3, 0x04, 0x18}, {4, 0x08, 0x1C}, {5, 0x0C, 0x20}}};

constexpr ChipWindowLayout Layout(const ChipFacts& facts, std::optional<int> ioRegisterBar,
                                  std::span<const LocalSpaceWindow> localSpaces) {
    return {
        .chip = facts.type,
        .mailboxes = facts.mailboxes,
        .pciToLocalDoorbell = facts.pciToLocalDoorbell,
        .localToPciDoorbell = facts.localToPciDoorbell,
        .ioRegisterBar = ioRegisterBar,
        .localSpaces = localSpaces,
    };
}

constexpr std::array<ChipWindowLayout, 4> kLayouts{{
    Layout(k6271Facts, 1, kBridgeSpaces),
    Layout(k6273Facts, 1, kBridgeSpaces),
    Layout(kQ620Facts, std::nullopt, kQ620Spaces),
    Layout(k6275Facts, 1, k6275Spaces),
}};

}  // namespace

const ChipWindowLayout* WindowLayoutFor(ChipType chip) {
    for (const auto& layout : kLayouts)
        if (layout.chip == chip) return &layout;
    return nullptr;
}

// Clearing the flag bits and inverting gives the size less one, so range 0xFFF00000 gives
// 0x000FFFFF + 1 = 1 MB. Widening to 64 bits lets range 0 give 4 GB.
uint64_t LocalRangeSize(uint32_t range) { return uint64_t{~(range & kMemoryAddressMask)} + 1; }

std::optional<LocalRange> DecodeLocalRange(uint32_t range, uint32_t remap) {
    if ((range & kRangeIoSpace) || !(remap & kRemapEnable)) return std::nullopt;
    // The base keeps only the remap bits the range decodes, so remap 0x20000001 with range
    // 0xFFF00000 gives base 0x20000000.
    return LocalRange{remap & range & kMemoryAddressMask, LocalRangeSize(range)};
}
