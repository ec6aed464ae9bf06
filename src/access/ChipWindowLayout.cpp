#include "access/ChipWindowLayout.h"

namespace {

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

constexpr std::array<uint32_t, 8> kBridgeMailboxes{0x78, 0x7C, 0x48, 0x4C, 0x50, 0x54, 0x58, 0x5C};
constexpr std::array<uint32_t, 8> kQ620Mailboxes{0x180, 0x184, 0x188, 0x18C, 0x190, 0x194, 0x198, 0x19C};

constexpr ChipWindowLayout Bridge(ChipType chip) {
    return {
        .chip = chip,
        .mailboxes = kBridgeMailboxes,
        .pciToLocalDoorbell = 0x60,
        .localToPciDoorbell = 0x64,
        .ioRegisterBar = 1,
        .localSpaces = kBridgeSpaces,
    };
}

constexpr std::array<ChipWindowLayout, 4> kLayouts{{
    Bridge(Chip6271),
    Bridge(Chip6273),
    {
        .chip = ChipQ620,
        .mailboxes = kQ620Mailboxes,
        .pciToLocalDoorbell = 0x1A0,
        .localToPciDoorbell = 0x1A4,
        .ioRegisterBar = std::nullopt,
        .localSpaces = kQ620Spaces,
    },
    {
        .chip = Chip6275,
        .mailboxes = {},
        .pciToLocalDoorbell = std::nullopt,
        .localToPciDoorbell = std::nullopt,
        .ioRegisterBar = 1,
        .localSpaces = k6275Spaces,
    },
}};

}  // namespace

const ChipWindowLayout* WindowLayoutFor(ChipType chip) {
    for (const auto& layout : kLayouts)
        if (layout.chip == chip) return &layout;
    return nullptr;
}

uint64_t LocalRangeSize(uint32_t range) { return uint64_t{~(range & kMemoryAddressMask)} + 1; }

std::optional<LocalRange> DecodeLocalRange(uint32_t range, uint32_t remap) {
    if ((range & kRangeIoSpace) || !(remap & kRemapEnable)) return std::nullopt;
    return LocalRange{remap & range & kMemoryAddressMask, LocalRangeSize(range)};
}
