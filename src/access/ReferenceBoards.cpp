#include "access/ReferenceBoards.h"

#include <array>

namespace {

// Entries of the board-type list: 0 none, 1 custom design, 2 to 12 the
// maker's reference designs (12 has no identity of its own on the bus). The
// board type fixes the chip: 2 and 3 carry a 6275, 4 a Q620, 5 to 7 a 6273,
// 8 to 11 a 6271.
constexpr std::array<std::string_view, 13> kBoardTypeNames{
    "(None)",          "Custom Design",   "QIV 6275 EVB",    "QIV 6275 Backplane", "QIV Q620 EVB",
    "QIV 6273 EVB",    "QIV 6273 BE-CPU", "QIV 6273 RDK",    "QIV 6271 RDK",       "QIV 6271 EVB",
    "QIV 6271 Compact", "QIV 6271 BE-CPU", "QIV Q620 Blade",
};

constexpr std::array<ChipType, 13> kChipByBoardEntry{ChipNone, ChipNone, Chip6275, Chip6275, ChipQ620,
                                                     Chip6273, Chip6273, Chip6273, Chip6271, Chip6271,
                                                     Chip6271, Chip6271, ChipNone};

// Device IDs are this program's own; the first row of each chip is the board
// the simulator builds for it. Board types 5 and 6 carry a big-endian CPU
// behind the bridge; board type 8 holds its IOP by a byte written to local
// address 80000000h.
constexpr std::array<ReferenceBoard, 10> kBoards{{
    // device  vendor        chip      eeprom          flash            base        access           cpu be ram          rom          type
    {0xA271, kQivVendorId, Chip6271, EepromNM93CS46, FlashAM29F040,   0x00F00000, FlashAccessHost, 1, 0, ImageCoff,   ImageSrec,   9},
    {0xA273, kQivVendorId, Chip6273, EepromNM93CS56, FlashAM29LV040B, 0x00F00000, FlashAccessHost, 1, 1, ImageElf,    ImageSrec,   5},
    {0xA620, kQivVendorId, ChipQ620, EepromNM93CS66, FlashAM29LV040B, 0xFFF80000, FlashAccessIop,  1, 1, ImageElf,    ImageBinary, 4},
    {0xA275, kQivVendorId, Chip6275, EepromNM93CS56, FlashNone,       0xFFFFFFFF, FlashAccessNone, 0, 1, ImageNone,   ImageNone,   2},
    {0xB275, kQivVendorId, Chip6275, EepromX24012,   FlashNone,       0xFFFFFFFF, FlashAccessNone, 0, 1, ImageNone,   ImageNone,   3},
    {0xB273, kQivVendorId, Chip6273, EepromNM93CS56, FlashAT49LV040,  0x00F80000, FlashAccessHost, 1, 1, ImageSrec,   ImageSrec,   6},
    {0xC273, kQivVendorId, Chip6273, EepromNM93CS66, FlashAT49LV040,  0x00F80000, FlashAccessIop,  1, 0, ImageCoff,   ImageSrec,   7},
    {0xC271, kQivVendorId, Chip6271, EepromNM93CS46, FlashAM29F040,   0x00F00000, FlashAccessIop,  1, 0, ImageBinary, ImageBinary, 8},
    {0xB271, kQivVendorId, Chip6271, EepromNM93CS46, FlashNone,       0xFFFFFFFF, FlashAccessNone, 0, 0, ImageBinary, ImageNone,  10},
    {0xD271, kQivVendorId, Chip6271, EepromNM93CS46, FlashAT49LV040,  0x00F80000, FlashAccessHost, 1, 1, ImageCoff,   ImageSrec,  11},
}};

}  // namespace

std::span<const ReferenceBoard> ReferenceBoards() { return kBoards; }

const ReferenceBoard* FindReferenceBoard(uint32_t deviceId, uint32_t vendorId) {
    const uint32_t key = deviceId * 65536u + vendorId;
    for (const auto& board : kBoards)
        if (board.Key() == key) return &board;
    return nullptr;
}

std::span<const std::string_view> BoardTypeNames() { return kBoardTypeNames; }

std::string_view BoardTypeName(uint32_t boardType) {
    return boardType < kBoardTypeNames.size() ? kBoardTypeNames[boardType] : std::string_view{};
}

ChipType ChipOfBoardEntry(uint32_t entry) {
    return entry < kChipByBoardEntry.size() ? kChipByBoardEntry[entry] : ChipNone;
}

void ApplyPresets(const ReferenceBoard& board, DeviceRecord& record) {
    record.chipType = board.chipType;
    record.eepromType = board.eepromType;
    record.flashType = board.flashType;
    record.flashBase = board.flashBase;
    record.flashAccess = board.flashAccess;
    record.hasLocalCpu = board.hasLocalCpu;
    record.bigEndianCpu = board.bigEndianCpu;
    record.ramImageFormat = board.ramImageFormat;
    record.romImageFormat = board.romImageFormat;
    record.boardType = board.boardType;
}
