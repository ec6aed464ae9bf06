// The four simulated chips. Reset values are what the chip holds without an
// EEPROM; the EEPROM values are what the reference boards' EEPROMs program
// on top, so a reload is visible. The 6275 has no identification register
// and is known by its name.

#include <array>
#include <stdexcept>

#include "access/ArrayConcat.h"
#include "access/ChipFacts.h"
#include "sim/SimChipTable.h"

namespace {

constexpr uint32_t kAll = 0xFFFFFFFF;
constexpr uint32_t kOneMegabyte = 0xFFF00000;  // range register value of a 1 MB memory window
constexpr uint32_t k32BitBus = 0x00000003;      // region descriptor: 32-bit local bus

// Capability dwords: power management (control/status with PME status as
// write-one-to-clear), CompactPCI hot swap (INS and EXT write-one-to-clear)
// and VPD. A software reset clears the power-management and hot-swap state.
constexpr SimConfigDword PowerManagementCsr(uint8_t offset) {
    return {offset, 0, 0x00001F03, 0x00008000, true};
}
constexpr SimConfigDword HotSwap(uint8_t offset, uint8_t next) {
    return {offset, uint32_t{next} << 8 | 0x06, 0x000A0000, 0x00C00000, true};
}
constexpr SimConfigDword PowerManagementCap(uint8_t next) { return {0x40, 0x00020000u | next << 8 | 0x01, 0}; }

// The identification register's value: device ID above vendor ID.
constexpr SimRegisterValue Identification(const ChipFacts& facts) {
    return {*facts.identification, uint32_t{facts.typeCode} << 16 | kQivVendorId};
}
constexpr SimReadOnlyBits EepromPresentBit(const ChipFacts& facts) { return {facts.control, kControlEepromPresent}; }

// 6271 and 6273 ---------------------------------------------------------------

constexpr std::array<SimRegisterValue, 6> kBridgeReset{{
    {0x00, kOneMegabyte},  // Local0: 1 MB at local 0 (RAM)
    {0x04, 0x00000001},
    {0x18, k32BitBus},
    {0xF0, kOneMegabyte},  // Local1: 1 MB at local F00000h, where the FLASH sits
    {0xF4, 0x00F00001},
    {0xF8, k32BitBus},
}};
constexpr auto k6271Reset = Concat(kBridgeReset, std::array<SimRegisterValue, 2>{{Identification(k6271Facts), {0x74, 0x2}}});
constexpr auto k6273Reset = Concat(kBridgeReset, std::array<SimRegisterValue, 2>{{Identification(k6273Facts), {0x74, 0xB}}});

constexpr std::array<SimRegisterValue, 3> kBridgeEeprom{{
    {0x08, 0x00200000},
    {0x18, 0x40000043},
    {0xF8, 0x40000043},
}};

constexpr std::array<SimReadOnlyBits, 3> kBridgeReadOnly{
    {EepromPresentBit(k6271Facts), {*k6271Facts.identification, kAll}, {0x74, kAll}}};

constexpr std::array<SimConfigDword, 5> kTargetCapabilities{{
    PowerManagementCap(0x48),
    PowerManagementCsr(0x44),
    HotSwap(0x48, 0x4C),
    {0x4C, 0x00000003, 0xFFFF0000},  // VPD address
    {0x50, 0, kAll},                 // VPD data
}};

constexpr SimChipTable Bridge(ChipType type, std::string_view name, uint32_t classRevision,
                              std::span<const SimRegisterValue> reset, std::span<const SimConfigDword> config) {
    return SimChipTable{
        .type = type,
        .boardName = name,
        .classRevision = classRevision,
        .cpuHoldBit = 0,
        .resetValues = reset,
        .eepromValues = kBridgeEeprom,
        .readOnly = kBridgeReadOnly,
        .configDwords = config,
        .hasCapabilities = !config.empty(),
    };
}

// Q620 ------------------------------------------------------------------------

constexpr std::array<SimRegisterValue, 10> kQ620Reset{{
    {0xA0, kOneMegabyte},  // space 0: 1 MB at local 0
    {0xA4, 0x00000001},
    {0xA8, kOneMegabyte},  // space 1 (BAR 1): 1 MB at local 0
    {0xAC, 0x00000001},
    {0xB0, kOneMegabyte},  // space 2 (BAR 2): disabled
    Identification(kQ620Facts),
    {0xEC, 0x00000001},
    {0x160, 0x00000001},  // DRAM at local 0, enabled
    {0x164, kOneMegabyte},
    {0x168, k32BitBus},
}};
constexpr std::array<SimRegisterValue, 3> kQ620Eeprom{{{0x84, 0x00000200}, {0xE0, 0x50000000}, {0x154, 0x00000031}}};
constexpr std::array<SimReadOnlyBits, 3> kQ620ReadOnly{
    {EepromPresentBit(kQ620Facts), {*kQ620Facts.identification, kAll}, {0xEC, kAll}}};

constexpr std::array<SimConfigDword, 5> kQ620Capabilities{{
    PowerManagementCap(0x54),
    PowerManagementCsr(0x44),
    HotSwap(0x54, 0x58),
    {0x58, 0x00000003, 0xFFFF0000},
    {0x5C, 0, kAll},
}};

// 6275 ------------------------------------------------------------------------

constexpr std::array<SimRegisterValue, 9> k6275Reset{{
    {0x00, kOneMegabyte},  // spaces 0 to 3: 1 MB each; only space 0 is enabled, at local 0
    {0x04, kOneMegabyte},
    {0x08, kOneMegabyte},
    {0x0C, kOneMegabyte},
    {0x14, 0x00000001},
    {0x28, k32BitBus},
    {0x2C, k32BitBus},
    {0x30, k32BitBus},
    {0x34, k32BitBus},
}};
constexpr std::array<SimRegisterValue, 2> k6275Eeprom{{{0x3C, 0x00F00001}, {0x54, 0x00000024}}};
constexpr std::array<SimReadOnlyBits, 1> k6275ReadOnly{{EepromPresentBit(k6275Facts)}};

// -----------------------------------------------------------------------------

constexpr std::array<SimChipTable, 4> kTables{{
    Bridge(Chip6271, "Pci6271", 0x06800002, k6271Reset, {}),
    Bridge(Chip6273, "Pci6273", 0x0680000B, k6273Reset, kTargetCapabilities),
    SimChipTable{
        .type = ChipQ620,
        .boardName = "IopQ620",
        .classRevision = 0x0E000001,
        .cpuHoldBit = kQ620ControlCpuHold,
        .resetValues = kQ620Reset,
        .eepromValues = kQ620Eeprom,
        .readOnly = kQ620ReadOnly,
        .configDwords = kQ620Capabilities,
        .hasCapabilities = true,
        .eepromClockValue = 0x00066666,  // clock frequency: 66.666 MHz as packed BCD kHz
    },
    SimChipTable{
        .type = Chip6275,
        .boardName = "Pci6275-EVB",
        .classRevision = 0x06800001,
        .cpuHoldBit = 0,
        .resetValues = k6275Reset,
        .eepromValues = k6275Eeprom,
        .readOnly = k6275ReadOnly,
        .configDwords = kTargetCapabilities,
        .hasCapabilities = true,
    },
}};

}  // namespace

const SimChipTable& SimChipTableFor(ChipType type) {
    for (const auto& table : kTables)
        if (table.type == type) return table;
    throw std::invalid_argument("no simulated chip of this type");
}
