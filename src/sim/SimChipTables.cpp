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

// The queue pointers address dwords; the outbound post interrupt status is the chip's.
constexpr uint32_t kDwordAligned = 0x3;
constexpr std::array<SimReadOnlyBits, 12> kBridgeReadOnly{{
    EepromPresentBit(k6271Facts), {*k6271Facts.identification, kAll}, {0x74, kAll}, {0x30, kAll},
    {0xC8, kDwordAligned}, {0xCC, kDwordAligned}, {0xD0, kDwordAligned}, {0xD4, kDwordAligned},
    {0xD8, kDwordAligned}, {0xDC, kDwordAligned}, {0xE0, kDwordAligned}, {0xE4, kDwordAligned},
}};

// Two channels between local RAM and the host, their command/status bytes
// side by side in A8h; done interrupts in the interrupt control/status register.
constexpr uint32_t kBridgeDoneInterruptEnable = 1u << 10;
constexpr uint32_t kBridgeInterruptControl = 0x68;
constexpr std::array<SimDmaChannel, 2> kBridgeDma{{
    {0xA8, 0, 0x80, 0x8C, 0x84, 0x88, 0, 0x90, kBridgeDoneInterruptEnable, kBridgeInterruptControl, 1u << 21},
    {0xA8, 8, 0x94, 0xA0, 0x98, 0x9C, 0, 0xA4, kBridgeDoneInterruptEnable, kBridgeInterruptControl, 1u << 22},
}};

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
        .dmaChannels = kBridgeDma,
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
constexpr std::array<SimReadOnlyBits, 12> kQ620ReadOnly{{
    EepromPresentBit(kQ620Facts), {*kQ620Facts.identification, kAll}, {0xEC, kAll}, {0x30, kAll},
    {0x08, kDwordAligned}, {0x0C, kDwordAligned}, {0x10, kDwordAligned}, {0x14, kDwordAligned},
    {0x18, kDwordAligned}, {0x1C, kDwordAligned}, {0x20, kDwordAligned}, {0x24, kDwordAligned},
}};

// Channels 0 and 1 between local RAM and the host, channel 2 from one local
// address to another; done interrupts in the PCI interrupt status register.
constexpr uint32_t kQ620PciInterruptStatus = 0x1B0;
constexpr uint32_t kQ620DoneInterruptEnable = 1u << 10;
constexpr uint32_t kQ620Channel2DoneInterruptEnable = 1u << 13;
constexpr std::array<SimDmaChannel, 3> kQ620Dma{{
    {0x204, 0, 0x200, 0x208, 0x20C, 0x210, 0, 0x214, kQ620DoneInterruptEnable, kQ620PciInterruptStatus, 1u << 8},
    {0x224, 0, 0x220, 0x228, 0x22C, 0x230, 0, 0x234, kQ620DoneInterruptEnable, kQ620PciInterruptStatus, 1u << 9},
    {0x244, 0, 0x240, 0x248, 0, 0x24C, 0x250, 0, kQ620Channel2DoneInterruptEnable, kQ620PciInterruptStatus, 1u << 10},
}};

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
        .dmaChannels = kQ620Dma,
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
