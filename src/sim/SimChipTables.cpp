// The four simulated chips. Reset values are what the chip holds without an
// EEPROM; the EEPROM values are what the reference boards' EEPROMs program
// on top, so a reload is visible. Identification registers: 70h on the 6271
// and 6273, E8h on the Q620; the 6275 has none and is known by its name.

#include <algorithm>
#include <array>
#include <stdexcept>

#include "sim/SimChipTable.h"

namespace {

template <typename T, size_t N, size_t M>
constexpr std::array<T, N + M> Concat(const std::array<T, N>& a, const std::array<T, M>& b) {
    std::array<T, N + M> out{};
    std::copy(a.begin(), a.end(), out.begin());
    std::copy(b.begin(), b.end(), out.begin() + N);
    return out;
}

constexpr uint32_t kAll = 0xFFFFFFFF;
constexpr uint32_t kEepromPresentBit = 1u << 28;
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

// 6271 and 6273 ---------------------------------------------------------------

constexpr std::array<SimRegisterValue, 6> kBridgeReset{{
    {0x00, kOneMegabyte},  // Local0: 1 MB at local 0 (RAM)
    {0x04, 0x00000001},
    {0x18, k32BitBus},
    {0xF0, kOneMegabyte},  // Local1: 1 MB at local F00000h, where the FLASH sits
    {0xF4, 0x00F00001},
    {0xF8, k32BitBus},
}};
constexpr auto k6271Reset = Concat(kBridgeReset, std::array<SimRegisterValue, 2>{{{0x70, 0x62715E2D}, {0x74, 0x2}}});
constexpr auto k6273Reset = Concat(kBridgeReset, std::array<SimRegisterValue, 2>{{{0x70, 0x62735E2D}, {0x74, 0xB}}});

constexpr std::array<SimRegisterValue, 3> kBridgeEeprom{{
    {0x08, 0x00200000},
    {0x18, 0x40000043},
    {0xF8, 0x40000043},
}};

constexpr std::array<SimReadOnlyBits, 3> kBridgeReadOnly{{{0x6C, kEepromPresentBit}, {0x70, kAll}, {0x74, kAll}}};

constexpr std::array<SimConfigDword, 5> kTargetCapabilities{{
    PowerManagementCap(0x48),
    PowerManagementCsr(0x44),
    HotSwap(0x48, 0x4C),
    {0x4C, 0x00000003, 0xFFFF0000},  // VPD address
    {0x50, 0, kAll},                 // VPD data
}};

using P = SimEepromTarget;
constexpr std::array<SimEepromField, 14> kBridgeLayout{{
    {0x00, 2, P::PciConfig, 0x02},
    {0x02, 2, P::PciConfig, 0x00},
    {0x04, 3, P::PciConfig, 0x09},
    {0x07, 1, P::PciConfig, 0x08},
    {0x08, 1, P::PciConfig, 0x3F},
    {0x09, 1, P::PciConfig, 0x3E},
    {0x0A, 1, P::PciConfig, 0x3D},
    {0x0B, 1, P::PciConfig, 0x3C},
    {0x0C, 4, P::LocalRegister, 0x78},
    {0x10, 4, P::LocalRegister, 0x7C},
    {0x14, 4, P::LocalRegister, 0x00, 12},
    {0x44, 2, P::PciConfig, 0x2E},
    {0x46, 2, P::PciConfig, 0x2C},
    {0x48, 4, P::LocalRegister, 0xF0, 3},
}};
constexpr auto k6271Layout = Concat(kBridgeLayout, std::array<SimEepromField, 1>{{{0x54, 4, P::PciConfig, 0x30}}});
constexpr auto k6273Layout = Concat(kBridgeLayout, std::array<SimEepromField, 1>{{{0x54, 4, P::PciConfig, 0x48}}});

constexpr SimChipTable Bridge(ChipType type, std::string_view name, uint32_t classRevision,
                              std::span<const SimRegisterValue> reset, std::span<const SimEepromField> layout,
                              std::span<const SimConfigDword> config) {
    return SimChipTable{
        .type = type,
        .boardName = name,
        .registerBytes = 0x100,
        .classRevision = classRevision,
        .controlOffset = 0x6C,
        .cpuHoldBit = 0,
        .resetValues = reset,
        .eepromValues = kBridgeEeprom,
        .readOnly = kBridgeReadOnly,
        .configDwords = config,
        .hasCapabilities = !config.empty(),
        .eepromLayout = layout,
    };
}

// Q620 ------------------------------------------------------------------------

constexpr std::array<SimRegisterValue, 10> kQ620Reset{{
    {0xA0, kOneMegabyte},  // space 0: 1 MB at local 0
    {0xA4, 0x00000001},
    {0xA8, kOneMegabyte},  // space 1 (BAR 1): 1 MB at local 0
    {0xAC, 0x00000001},
    {0xB0, kOneMegabyte},  // space 2 (BAR 2): disabled
    {0xE8, 0x06205E2D},
    {0xEC, 0x00000001},
    {0x160, 0x00000001},  // DRAM at local 0, enabled
    {0x164, kOneMegabyte},
    {0x168, k32BitBus},
}};
constexpr std::array<SimRegisterValue, 3> kQ620Eeprom{{{0x84, 0x00000200}, {0xE0, 0x50000000}, {0x154, 0x00000031}}};
constexpr std::array<SimReadOnlyBits, 3> kQ620ReadOnly{{{0x80, kEepromPresentBit}, {0xE8, kAll}, {0xEC, kAll}}};

constexpr std::array<SimConfigDword, 5> kQ620Capabilities{{
    PowerManagementCap(0x54),
    PowerManagementCsr(0x44),
    HotSwap(0x54, 0x58),
    {0x58, 0x00000003, 0xFFFF0000},
    {0x5C, 0, kAll},
}};

constexpr std::array<SimEepromField, 18> kQ620Layout{{
    {0x00, 4, P::LocalRegister, 0x84, 6},
    {0x18, 4, P::LocalRegister, 0xA0, 18},
    {0x60, 4, P::LocalRegister, 0x100, 27},
    {0xCC, 4, P::LocalRegister, 0x180, 2},
    {0xD4, 2, P::PciConfig, 0x02},
    {0xD6, 2, P::PciConfig, 0x00},
    {0xD8, 4, P::PciConfig, 0x08},
    {0xDC, 2, P::PciConfig, 0x2E},
    {0xDE, 2, P::PciConfig, 0x2C},
    {0xE0, 4, P::PciConfig, 0x34},
    {0xE4, 2, P::PciConfig, 0x3E},
    {0xE6, 2, P::PciConfig, 0x3C},
    {0xE8, 4, P::PciConfig, 0x40},
    {0xEC, 4, P::PciConfig, 0x48},
    {0xF0, 4, P::PciConfig, 0x4C},
    {0xF4, 4, P::PciConfig, 0x50},
    {0xF8, 4, P::PciConfig, 0x54},
    {0xFC, 4, P::LocalRegister, 0x80},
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
constexpr std::array<SimReadOnlyBits, 1> k6275ReadOnly{{{0x50, kEepromPresentBit}}};

constexpr std::array<SimEepromField, 14> k6275Layout{{
    {0x00, 2, P::PciConfig, 0x02},
    {0x02, 2, P::PciConfig, 0x00},
    {0x04, 2, P::PciConfig, 0x06},
    {0x08, 4, P::PciConfig, 0x08},
    {0x0C, 2, P::PciConfig, 0x2E},
    {0x0E, 2, P::PciConfig, 0x2C},
    {0x12, 2, P::PciConfig, 0x34},
    {0x14, 4, P::PciConfig, 0x3C},
    {0x18, 4, P::PciConfig, 0x40},
    {0x1C, 4, P::PciConfig, 0x44},
    {0x20, 4, P::PciConfig, 0x48},
    {0x24, 4, P::PciConfig, 0x4C},
    {0x28, 4, P::LocalRegister, 0x00, 22},
    {0x80, 4, P::LocalRegister, 0x70, 2},
}};

// -----------------------------------------------------------------------------

constexpr std::array<SimChipTable, 4> kTables{{
    Bridge(Chip6271, "Pci6271", 0x06800002, k6271Reset, k6271Layout, {}),
    Bridge(Chip6273, "Pci6273", 0x0680000B, k6273Reset, k6273Layout, kTargetCapabilities),
    SimChipTable{
        .type = ChipQ620,
        .boardName = "IopQ620",
        .registerBytes = 0x400,
        .classRevision = 0x0E000001,
        .controlOffset = 0x80,
        .cpuHoldBit = 1u << 0,
        .resetValues = kQ620Reset,
        .eepromValues = kQ620Eeprom,
        .readOnly = kQ620ReadOnly,
        .configDwords = kQ620Capabilities,
        .hasCapabilities = true,
        .eepromLayout = kQ620Layout,
        .eepromExtraOffset = 0x100,
        .eepromExtraValue = 0x00066666,  // 66.666 MHz as packed BCD kHz
    },
    SimChipTable{
        .type = Chip6275,
        .boardName = "Pci6275-EVB",
        .registerBytes = 0x80,
        .classRevision = 0x06800001,
        .controlOffset = 0x50,
        .cpuHoldBit = 0,
        .resetValues = k6275Reset,
        .eepromValues = k6275Eeprom,
        .readOnly = k6275ReadOnly,
        .configDwords = kTargetCapabilities,
        .hasCapabilities = true,
        .eepromLayout = k6275Layout,
    },
}};

}  // namespace

const SimChipTable& SimChipTableFor(ChipType type) {
    for (const auto& table : kTables)
        if (table.type == type) return table;
    throw std::invalid_argument("no simulated chip of this type");
}
