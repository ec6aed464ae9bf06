#pragma once
// The vocabulary every tool uses to name a board: chip types, communication
// modes and the enumerations stored in a device record.

#include <cstdint>
#include <optional>
#include <string_view>

enum ChipType : uint32_t {
    ChipNone = 0,
    Chip6271 = 1,
    Chip6273 = 2,
    ChipQ620 = 3,
    Chip6275 = 4,
};

enum CommMode : int {
    ModeNone = 0,
    ModePci = 1,
    ModeSerial = 2,
};

enum EepromType : uint32_t {
    EepromNM93CS46 = 0,
    EepromNM93CS56 = 1,
    EepromNM93CS66 = 2,
    EepromX24012 = 3,
    EepromX24022 = 4,
    EepromType5 = 5,  // reported by some board monitors; has no entry of its own
    EepromX24162 = 6,
    EepromNone = 7,
};

enum FlashType : uint32_t {
    FlashNone = 0,
    FlashUnsupported = 1,
    FlashAM29F040 = 2,
    FlashAM29LV040B = 3,
    FlashAT49LV040 = 4,
    FlashMBM29LV160 = 5,
};

enum FlashAccess : uint32_t {
    FlashAccessNone = 0,
    FlashAccessIop = 1,   // the IOP's resident program writes its FLASH on request
    FlashAccessHost = 2,  // the host programs the FLASH through the PCI window
};

enum ImageFormat : uint16_t {
    ImageNone = 0,
    ImageCoff = 1,
    ImageElf = 2,
    ImageBinary = 3,
    ImageSrec = 4,
};

constexpr uint32_t kQivVendorId = 0x5E2D;

// Per-chip facts that identify a chip and size its EEPROM.
struct ChipInfo {
    ChipType type;
    uint16_t typeCode;        // the chip's own PCI device ID
    std::string_view label;   // label in the device list
    std::string_view simName; // name on the command line (--simulate=...)
    uint32_t eepromBytes;     // size of the EEPROM image the utility moves
};

// Rows for chip types 1 to 4, in user-interface order.
const ChipInfo* ChipInfoFor(ChipType type);
std::optional<ChipType> ChipFromTypeCode(uint16_t typeCode);
std::optional<ChipType> ChipFromSimName(std::string_view name);
std::string_view ChipLabel(ChipType type);  // "" for ChipNone and unknown values
