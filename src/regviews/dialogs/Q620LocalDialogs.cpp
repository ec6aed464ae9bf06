// Detail dialogs of the Q620 local configuration registers. They never
// write: the view puts their value into the register's field.

#include <array>

#include "regviews/dialogs/AddressRangeFields.h"
#include "regviews/dialogs/DialogTables.h"

namespace dialogs {
namespace {

constexpr FieldKind C = FieldKind::Check;
constexpr FieldKind H = FieldKind::Hex;
constexpr FieldKind R = FieldKind::Radio;
constexpr FieldKind I = FieldKind::Indicator;

// Fields cover bit 0 to bit 31 with bits 7:6 and 22:15 not shown; Mask Revision is 2 bits at 2:1
// and the protected area 7 bits at 14:8, both hex.
constexpr std::array<BitField, 15> kDeviceInitializationFields{{
    {"Q620 CPU Reset", C, 0},
    {"Mask Revision", H, 1, 2},
    {"ID Select", C, 3},
    {"RISCTrace Enable", C, 4},
    {"Serial EEPROM Present", C, 5},
    {"Serial EEPROM Protected Area", H, 8, 7, {}, 2},
    {"Serial EEPROM Data Output Enable", C, 23},
    {"Serial EEPROM Clock", C, 24},
    {"Serial EEPROM Chip Select", C, 25},
    {"Write Bit to Serial EEPROM", C, 26},
    {"Read Serial EEPROM Data Bit", C, 27},
    {"Non-blank Serial EEPROM Present", C, 28},
    {"Reload Configuration Registers", C, 29},
    {"Software Reset", C, 30},
    {"Local Init Status", C, 31},
}};

// Pin selects and the USER0 to USER2 direction and data bits are checkboxes on bits 11:0; USER3
// data, USER4 data and the FIFO almost-full bit are indicators at 16, 17 and 21; the write delay
// is a 2-bit hex field at 23:22.
constexpr std::array<BitField, 19> kLocalBusControlFields{{
    {"LCS0#/DMPAF# Pin Select", C, 0},
    {"LCS1#/USER0 Pin Select", C, 1},
    {"USER0 Direction", C, 2},
    {"USER0 Data", C, 3},
    {"LCS2#/USER1 Pin Select", C, 4},
    {"USER1 Direction", C, 5},
    {"USER1 Data", C, 6},
    {"LCS3#/MA17 Pin Select", C, 7},
    {"CINT/USER2 Pin Select", C, 8},
    {"USER2 Direction", C, 9},
    {"USER2 Data", C, 10},
    {"DREQ/DACK/EOT Select", C, 11},
    {"USER3 Data", I, 16},
    {"USER4 Data", I, 17},
    {"BLAST# Timing", C, 19},
    {"Direct Master FIFO ALmost Full", I, 21},
    {"Direct Slave Write Delay", H, 22, 2},
    {"Q620 CPU Lock", C, 24},
    {"PCI Abort Control Bit", C, 25},
}};

// Two 8-bit timers at bits 7:0 and 23:16, each shown as up to FF, with their enable bits right
// above them at 8 and 24.
constexpr std::array<BitField, 4> kLocalBusTimersFields{{
    {"Local Bus latency Timer", H, 0, 8, {}, 2},
    {"Local Bus Latency Timer Enable", C, 8},
    {"Local Bus Pause Timer", H, 16, 8, {}, 2},
    {"Local Bus Pause Timer Enable", C, 24},
}};

// Local arbitration priority is 3 bits at 3:1, DMA channel priority 2 bits at 5:4 and the BOFF#
// delay 4 bits at 20:17; the remaining entries are single-bit checks.
constexpr std::array<BitField, 11> kLocalDmaArbitrationFields{{
    {"Local Arbiter Enable", C, 0},
    {"Local Arbitration Priority", H, 1, 3},
    {"DMA Channel Priority", H, 4, 2},
    {"Park Enable", C, 6},
    {"External Preempt Enable", C, 7},
    {"Local Bus Direct Slave Release Bus Mode", C, 8},
    {"Direct Slave LOCK Enable", C, 9},
    {"Latency Timer Gate", C, 10},
    {"Local Bus BOFF# Enable", C, 16},
    {"Direct Slave BOFF# Delay Clocks", H, 17, 4},
    {"BOFF# Timer Resolution", C, 21},
}};

// Four single-bit endian switches at bits 3:0, split by whether the external local bus master or
// the internal Q620 CPU is the accessor.
constexpr std::array<BitField, 4> kBigLittleEndianFields{{
    {"Configuration Register Big Endian Mode (for external local bus master)", C, 0},
    {"Direct Master Big Endian Mode (for external local bus master)", C, 1},
    {"Configuration Register Big Endian Mode (for internal Q620 CPU)", C, 2},
    {"Direct Master Big Endian Mode (for internal Q620 CPU)", C, 3},
}};

// The four 4-bit command codes fill bits 15:0 in the order DMA read, DMA write, direct master
// read, direct master write; bits 27:16 are checks and the retry delay fills 31:28.
constexpr std::array<BitField, 17> kPciBusControlFields{{
    {"PCI Read Command Code for DMA", H, 0, 4},
    {"PCI Write Command Code for DMA", H, 4, 4},
    {"PCI Memory Read Command Code for Direct Master", H, 8, 4},
    {"PCI Memory Write Command Code for Direct Master", H, 12, 4},
    {"PCI Arbiter Enable", C, 16},
    {"PCI High Priority", C, 17},
    {"Early Grant Release", C, 18},
    {"Local Bus Direct PCI Arbiter Parking on Q620", C, 19},
    {"Disconnect with Flush Read FIFO", C, 20},
    {"Retry Abort Enable", C, 21},
    {"PCI Read No Flush Mode", C, 22},
    {"PCI Read with Write Flush Mode", C, 23},
    {"PCI Read No Write Mode", C, 24},
    {"PCI v2.1 Mode", C, 25},
    {"PCI Request Mode", C, 26},
    {"Direct Slave PCI Write Mode", C, 27},
    {"PCI Target Retry Delay Clocks", H, 28, 4},
}};

// Values 0 to 3 cover the whole 2-bit prefetch size field at bits 4:3, so every register value
// matches a choice.
constexpr std::array<Choice, 4> kReadPrefetchSize{{
    {"Continous ", 0}, {"Up to 4 Lwords", 1}, {"Up to 8 Lwords", 2}, {"Up tp 16 Lwords", 3}}};
// Write Delay choices map values 0 to 3 onto 0, 4, 8 and 16 PCI clocks for the field at bits
// 14:13.
constexpr std::array<Choice, 4> kWriteDelay{{
    {"No delay", 0}, {"Delay 4 PCI clocks", 1}, {"Delay 8 PCI clocks", 2}, {"Delay 16 PCI clocks", 3}}};
// Almost Full is 5 bits, up to 1F, so it takes two characters; PCI Remap is the upper 16 bits, up
// to FFFF, so it takes four.
constexpr std::array<BitField, 11> kPciRemapDmToPciFields{{
    {"DM Mem. Access Enabled", C, 0},
    {"DM I/O Access Enabled", C, 1},
    {"LLOCK# Input Enabled", C, 2},
    {"Read Prefetch Size", R, 3, 2, kReadPrefetchSize},
    {"DM Prefetch Limited", C, 5},
    {"DM PCI Read Mode", C, 6},
    {"Write and Invalidate Mode", C, 7},
    {.label = "Almost Full", .kind = H, .lsb = 8, .width = 5, .maxChars = 2},
    {"Write Delay", R, 13, 2, kWriteDelay},
    {"I/O Remap Select", C, 15},
    {.label = "PCI Remap", .kind = H, .lsb = 16, .width = 16, .maxChars = 4},
}};

// Range fields for local spaces 1 and 2, captioned with the space number.
constexpr auto kLocalSpace1Fields = AddressRangeFields("Local Space 1 Range");
constexpr auto kLocalSpace2Fields = AddressRangeFields("Local Space 2 Range");

}  // namespace

const DialogLayout kDeviceInitialization{DialogId::DeviceInitialization, "Device Initialization", kDeviceInitializationFields};
const DialogLayout kLocalBusControl{DialogId::LocalBusControl, "Local Bus Control", kLocalBusControlFields};
const DialogLayout kLocalBusTimers{DialogId::LocalBusTimers, "Local Bus Timers", kLocalBusTimersFields};
const DialogLayout kLocalDmaArbitration{DialogId::LocalDmaArbitration, "Local/DMA Arbitration", kLocalDmaArbitrationFields};
const DialogLayout kBigLittleEndianQ620{DialogId::BigLittleEndianQ620, "Big / Little Endian", kBigLittleEndianFields};
const DialogLayout kPciBusControl{DialogId::PciBusControl, "PCI Bus Control", kPciBusControlFields};
const DialogLayout kPciRemapDmToPci{DialogId::PciRemapDmToPci, "PCI Remap Register for DM to PCI", kPciRemapDmToPciFields};
const DialogLayout kLocalSpace1Range{DialogId::LocalSpace1Range, "Local Space 1 Range Register", kLocalSpace1Fields};
const DialogLayout kLocalSpace2Range{DialogId::LocalSpace2Range, "Local Space 2 Range Register", kLocalSpace2Fields};

}  // namespace dialogs
