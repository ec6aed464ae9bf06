#pragma once
// The FLASH parts the host programs directly, as data: what each answers to
// the identify command, which answers the host accepts, and how it erases.
// The command cycles every part takes are named here too, so the host's
// programming routine and the simulated parts speak the same sequences. A
// further part is one more table entry. Header-only: the simulated parts
// read it like the monitor's mailbox conventions.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "access/ChipTypes.h"

namespace flash_cycle {

// Addresses are relative to the command base inside the FLASH; the parts
// decode only the low address bits for command addresses.
constexpr uint32_t kUnlockAddress1 = 0x5555;
constexpr uint32_t kUnlockAddress2 = 0x2AAA;
constexpr uint32_t kCommandAddressMask = 0x7FFF;
constexpr uint8_t kUnlockData1 = 0xAA;
constexpr uint8_t kUnlockData2 = 0x55;
constexpr uint8_t kReset = 0xF0;
constexpr uint8_t kIdentify = 0x90;
constexpr uint8_t kEraseSetup = 0x80;
constexpr uint8_t kSectorErase = 0x30;
constexpr uint8_t kChipErase = 0x10;
constexpr uint8_t kProgram = 0xA0;

// Where the identify command shows the codes.
constexpr uint32_t kManufacturerCodeOffset = 0;
constexpr uint32_t kDeviceCodeOffset = 1;

constexpr uint8_t kErasedByte = 0xFF;
constexpr uint8_t kDataPollBit = 0x80;  // reads inverted while the part is busy

}  // namespace flash_cycle

enum class FlashErase : uint8_t { Sector, Chip };

struct FlashPart {
    uint32_t flashType;  // the device record's flashType
    std::string_view name;
    uint16_t id;  // manufacturer code in the high byte, device code in the low byte
    std::span<const uint16_t> acceptedIds;
    FlashErase erase;
    uint32_t sectorBytes;
    uint32_t sizeBytes;
};

namespace flash_parts {

// An identify that nobody answers reads as FFFFh; the low-voltage parts are
// programmed anyway, as some of them do not identify on every board.
constexpr uint16_t kNoAnswer = 0xFFFF;
inline constexpr std::array<uint16_t, 1> kAm29F040Ids{0x01A4};
inline constexpr std::array<uint16_t, 3> kLowVoltageIds{0x014F, 0x1F13, kNoAnswer};

inline constexpr std::array<FlashPart, 3> kTable{{
    {FlashAM29F040, "AMD AM29F040", 0x01A4, kAm29F040Ids, FlashErase::Sector, 0x10000, 0x80000},
    {FlashAM29LV040B, "AMD AM29LV040B", 0x014F, kLowVoltageIds, FlashErase::Chip, 0x10000, 0x80000},
    {FlashAT49LV040, "Atmel AT49LV040", 0x1F13, kLowVoltageIds, FlashErase::Chip, 0x10000, 0x80000},
}};

}  // namespace flash_parts

// nullptr for a flashType that cannot be programmed directly.
constexpr const FlashPart* FlashPartFor(uint32_t flashType) {
    for (const FlashPart& part : flash_parts::kTable)
        if (part.flashType == flashType) return &part;
    return nullptr;
}

constexpr bool AcceptsId(const FlashPart& part, uint16_t id) {
    for (uint16_t accepted : part.acceptedIds)
        if (accepted == id) return true;
    return false;
}
