#pragma once
// What each chip is, written once: its type code, the size of its register
// file and EEPROM, and the registers every layer names (control,
// identification, mailboxes, doorbells). The chip table, the window layouts,
// the PCI reset sequences, the simulator and the local-bus address maps read
// their offsets from here.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "access/ChipTypes.h"

// Bits of every chip's control register.
constexpr uint32_t kControlSoftwareReset = 1u << 30;
constexpr uint32_t kControlReloadEeprom = 1u << 29;
constexpr uint32_t kControlEepromPresent = 1u << 28;  // read-only: an EEPROM answered at power-up
constexpr uint32_t kQ620ControlCpuHold = 1u << 0;     // holds the Q620's embedded CPU in reset

// Bits of the bridges' region 0 and endian descriptors.
constexpr uint32_t kRegionBusWidthMask = 0x3;  // 0: an 8-bit local bus
constexpr uint32_t kEndianSpace0BigEndian = 1u << 4;

struct ChipFacts {
    ChipType type;
    uint16_t typeCode;       // the chip's own PCI device ID
    uint32_t registerBytes;  // size of the local register file, a power of two
    uint32_t eepromBytes;    // size of the EEPROM image the utility moves

    uint32_t control;  // software reset, EEPROM reload, EEPROM present
    // Device ID (upper half) and vendor ID; the 6275 has none.
    std::optional<uint32_t> identification;
    std::span<const uint32_t> mailboxes;  // mailbox 0 to 7; empty on chips without
    std::optional<uint32_t> pciToLocalDoorbell;
    std::optional<uint32_t> localToPciDoorbell;
    // The bridges' local bus setup for space 0: bus width in bits 1-0, and
    // the byte-order bits for a big-endian local CPU.
    std::optional<uint32_t> region0Descriptor;
    std::optional<uint32_t> endianDescriptor;
};

namespace chip_facts {

inline constexpr std::array<uint32_t, 8> kBridgeMailboxes{0x78, 0x7C, 0x48, 0x4C, 0x50, 0x54, 0x58, 0x5C};
inline constexpr std::array<uint32_t, 8> kQ620Mailboxes{0x180, 0x184, 0x188, 0x18C, 0x190, 0x194, 0x198, 0x19C};

// The 6271 and 6273 share their register file's layout.
constexpr ChipFacts Bridge(ChipType type, uint16_t typeCode) {
    return {
        .type = type,
        .typeCode = typeCode,
        .registerBytes = 0x100,
        .eepromBytes = 0x58,
        .control = 0x6C,
        .identification = 0x70,
        .mailboxes = kBridgeMailboxes,
        .pciToLocalDoorbell = 0x60,
        .localToPciDoorbell = 0x64,
        .region0Descriptor = 0x18,
        .endianDescriptor = 0x0C,
    };
}

}  // namespace chip_facts

inline constexpr ChipFacts k6271Facts = chip_facts::Bridge(Chip6271, 0x6271);
inline constexpr ChipFacts k6273Facts = chip_facts::Bridge(Chip6273, 0x6273);
inline constexpr ChipFacts kQ620Facts{
    .type = ChipQ620,
    .typeCode = 0x0620,
    .registerBytes = 0x400,
    .eepromBytes = 0x104,
    .control = 0x80,
    .identification = 0xE8,
    .mailboxes = chip_facts::kQ620Mailboxes,
    .pciToLocalDoorbell = 0x1A0,
    .localToPciDoorbell = 0x1A4,
    .region0Descriptor = std::nullopt,
    .endianDescriptor = std::nullopt,
};
inline constexpr ChipFacts k6275Facts{
    .type = Chip6275,
    .typeCode = 0x6275,
    .registerBytes = 0x80,
    .eepromBytes = 0x88,
    .control = 0x50,
    .identification = std::nullopt,
    .mailboxes = {},
    .pciToLocalDoorbell = std::nullopt,
    .localToPciDoorbell = std::nullopt,
    .region0Descriptor = std::nullopt,
    .endianDescriptor = std::nullopt,
};

// Chip types 1 to 4, in user-interface order.
inline constexpr std::array<const ChipFacts*, 4> kAllChipFacts{&k6271Facts, &k6273Facts, &kQ620Facts, &k6275Facts};

// nullptr for ChipNone and unknown values.
constexpr const ChipFacts* FactsOf(ChipType type) {
    for (const ChipFacts* facts : kAllChipFacts)
        if (facts->type == type) return facts;
    return nullptr;
}
