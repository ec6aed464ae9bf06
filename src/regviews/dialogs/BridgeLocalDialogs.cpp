// Detail dialogs of the 6271 and 6273 local configuration registers.

#include <array>

#include "regviews/dialogs/DialogTables.h"

namespace dialogs {
namespace {

// One-letter kinds keep the positional rows below short. Rows that name their members use the same
// constants or the full FieldKind values.
constexpr FieldKind C = FieldKind::Check;
constexpr FieldKind H = FieldKind::Hex;
constexpr FieldKind R = FieldKind::Radio;
// Failure text shared by the endian, region and DM PCI remap dialogs. The mode/arbitration and DM
// Config/IO layouts pass their own inline text, which has no space before the parentheses.
constexpr std::string_view kWriteFailed = "QivRegisterWrite () FAILED";

// --- Mode / Arbitration (08h); the 6273 adds bit 31 ---------------------------

constexpr std::array<Choice, 3> kDmaPriority{{
    {"Rotational priority scheme", 0}, {"Channel 0 has priority", 1}, {"Channel 1 has priority", 2}}};
// Rows for bits 0 to 29 of the register; bits 30 and 31 have no row here. Positional rows read:
// label, kind, lowest bit, width, choices, then a trailing count that matches the field's width in
// hex digits (2 for 8 bits).
constexpr std::array<BitField, 15> kModeArbitrationFields{{
    {"Local Bus Latency Timer", H, 0, 8, {}, 2},
    {"Local Bus Pause Timer", H, 8, 8, {}, 2},
    {"Local Bus Latency Timer Enable", C, 16},
    {"Local Bus Pause Timer Enable", C, 17},
    {"Local Bus BREQ Enable", C, 18},
    {"DMA Channel Priority", R, 19, 2, kDmaPriority},
    {"Local Bus Direct Slave Give up Bus Mode", C, 21},
    {"Direct Slave LLOCKo# Enable", C, 22},
    {"PCI Request Mode", C, 23},
    {"PCI Rev 2.1 Mode", C, 24},
    {"PCI Read No Write Mode", C, 25},
    {"PCI Read With Write Flush Mode", C, 26},
    {"Gate the Local Bus Latency Timer with BREQ", C, 27},
    {"PCI Read No Flush Mode", C, 28},
    {"Subsystem ID and Subsystem Vendor ID", C, 29},
}};
// Each choice names the value bit 31 takes. The list order, 1 before 0, does not follow the
// values.
constexpr std::array<Choice, 2> kBigEndWait{{{"Signal with wait functionality", 1}, {"Functionality of Big Endian input", 0}}};
// The 6273 table is the shared 15 rows followed by the bit 31 radio, 16 rows in all.
constexpr auto kModeArbitration6273Fields =
    Join(kModeArbitrationFields, std::array<BitField, 1>{{{"BIGEND# / WAIT# Input/Output Select", R, 31, 1, kBigEndWait}}});

// --- endian descriptor and miscellaneous control: bytes of 0Ch ----------------

constexpr std::array<BitField, 8> kEndianFields{{
    {"Configuration Register Big Endian Mode", C, 0},
    {"Direct Master Big Endian Mode", C, 1},
    {"Direct Slave Address Space 0 Big Endian Mode", C, 2},
    {"Direct Slave Address Exp ROM 0 Big Endian Mode", C, 3},
    {"Big Endian Byte Lane Mode", C, 4},
    {"Direct Slave Address Space 1 Big Endian Mode", C, 5},
    {"DMA Channel 1 Big Endian Mode", C, 6},
    {"DMA Channel 0 Big Endian Mode", C, 7},
}};
// Covers bits 0, 1, 2, 4, 5 and 6 of one byte; bits 3 and 7 have no row.
constexpr std::array<BitField, 6> kMiscControlFields{{
    {"I/O accesses to Configuration registers enable", C, 0},
    {"Base Address Register 1 Shift", C, 1},
    {"Local Init Status: Local Init done", FieldKind::IndicatorUnlessSerial, 2},
    {"Enable PCI6273 to operate in Delayed Transaction for Direct Master Reads", C, 4},
    {"TEA# Input Interrupt Mask", C, 5},
    {"Direct Master Write FIFO Almost Full RETRY# Output Enable", C, 6},
}};
// Value width of the endian and miscellaneous control dialogs, which each show one byte of 0Ch
// rather than a full dword.
constexpr uint8_t kByteBits = 8;

// --- region descriptors (18h, F8h) ---------------------------------------------

// "32 bit" is written as 11 and read from 10 as well.
constexpr std::array<Choice, 3> kBusWidth{{{"8 bit", 0}, {"16 bit", 1}, {"32 bit", 3, 2}}};
// Group captions for the Region 0 dialog. Its rows alternate between the two groups by bit
// position, so the group, not the row order, tells the duplicate labels apart.
constexpr std::string_view kSpace0 = "Memory Space 0";
constexpr std::string_view kRom = "Expansion ROM Space";
// Bit 10, bits 11 to 14, bit 25, bit 27 and bits 28 to 31 carry no group, and bit 15 has no row.
// Bit 25 is shown as an IndicatorInWriteMode row instead of a check box.
constexpr std::array<BitField, 17> kRegion0Fields{{
    {.label = "Bus Width", .kind = R, .lsb = 0, .width = 2, .choices = kBusWidth, .group = kSpace0},
    {.label = "Internal Wait State", .kind = H, .lsb = 2, .width = 4, .group = kSpace0},
    {.label = "Ready Input Enabled", .kind = C, .lsb = 6, .group = kSpace0},
    {.label = "BTERM# Input enabled", .kind = C, .lsb = 7, .group = kSpace0},
    {.label = "Prefetch Disabled", .kind = C, .lsb = 8, .group = kSpace0},
    {.label = "Prefetch Disabled", .kind = C, .lsb = 9, .group = kRom},
    {.label = "Read Prefetch Count Enabled", .kind = C, .lsb = 10},
    {.label = "Prefetch Count", .kind = H, .lsb = 11, .width = 4},
    {.label = "Bus Width", .kind = R, .lsb = 16, .width = 2, .choices = kBusWidth, .group = kRom},
    {.label = "Internal Wait States", .kind = H, .lsb = 18, .width = 4, .group = kRom},
    {.label = "Ready Input Enabled", .kind = C, .lsb = 22, .group = kRom},
    {.label = "BTERM# Input enabled", .kind = C, .lsb = 23, .group = kRom},
    {.label = "Burst Enabled", .kind = C, .lsb = 24, .group = kSpace0},
    {.label = "Extra Long Load from Serial EEPROM (Status)", .kind = FieldKind::IndicatorInWriteMode, .lsb = 25},
    {.label = "Burst Enabled", .kind = C, .lsb = 26, .group = kRom},
    {.label = "Direct Slave Write", .kind = C, .lsb = 27},
    {.label = "Target Retry Delay", .kind = H, .lsb = 28, .width = 4},
}};
// Region 1 follows the low 15 bits of Region 0, except that burst is at bit 8 and prefetch
// disabled is at bit 9. In Region 0, bit 8 is space 0's prefetch disabled and space 0's burst sits
// at bit 24.
constexpr std::array<BitField, 8> kRegion1Fields{{
    {"Bus Width", R, 0, 2, kBusWidth},
    {"Internal Wait State", H, 2, 4},
    {"Ready Input Enabled", C, 6},
    {"BTERM# Input enabled", C, 7},
    {"Burst Enabled", C, 8},
    {"Prefetch Disabled", C, 9},
    {"Read Prefetch Count Enabled", C, 10},
    {"Prefetch Count", H, 11, 4},
}};

// --- DM PCI Remap (28h); the 6273 names bit 2 differently ----------------------

constexpr std::array<Choice, 4> kReadPrefetchSize{{
    {"Continous ", 0}, {"Up to 4 Lwords", 1}, {"Up to 8 Lwords", 2}, {"Up tp 16 Lwords", 3}}};
// Two-bit code at bits 14 and 15; for example, code 2 selects the eight-clock delay.
constexpr std::array<Choice, 4> kWriteDelay{{
    {"No delay", 0}, {"Delay 4 PCI clocks", 1}, {"Delay 8 PCI clocks", 2}, {"Delay 16 PCI clocks", 3}}};
// Builds the rows for bits 0 to 15 with a caller-given label for bit 2, so both chips share every
// other row. Two rows use split bits. For Read Prefetch Size, bit 3 clear and bit 12 set give code
// 2, "Up to 8 Lwords". For Almost Full, the value 0x13 puts 0011 in bits 8:5 and 1 in bit 10.
constexpr std::array<BitField, 10> DmPciRemapFields(std::string_view bit2) {
    return {{
        {"DM Mem. Access Enabled", C, 0},
        {"DM I/O Access Enabled", C, 1},
        {bit2, C, 2},
        // Code = bit 3 + 2 x bit 12.
        {.label = "Read Prefetch Size", .kind = R, .lsb = 3, .width = 1, .choices = kReadPrefetchSize, .highLsb = 12, .highWidth = 1},
        {"DM PCI Read Mode", C, 4},
        // Bits 3:0 at 8:5 and bit 4 at 10.
        {.label = "Almost Full", .kind = H, .lsb = 5, .width = 4, .highLsb = 10, .highWidth = 1},
        {"Write and Invalidate Mode", C, 9},
        {"DM Prefetch Limited", C, 11},
        {"I/O Remap Select", C, 13},
        {"Write Delay", R, 14, 2, kWriteDelay},
    }};
}
// Bits 31:16 as one four-digit hex row, appended after the remap flags in both chips' tables.
constexpr std::array<BitField, 1> kPciRemap{{{"PCI Remap", H, 16, 16, {}, 4}}};
constexpr auto kDmPciRemap6271Fields = Join(DmPciRemapFields("LLOCK# Input Enabled"), kPciRemap);
constexpr auto kDmPciRemap6273Fields = Join(DmPciRemapFields("Direct Master Cache Enable"), kPciRemap);

// --- DM Config/IO (2Ch, and the Q620's DCh) --------------------------------------

constexpr std::array<Choice, 2> kConfigurationType{{{"Type 0", 0}, {"Type 1", 1}}};
constexpr uint8_t kDwordShift = 2;  // the register number is entered as a byte offset
// Each hex row's width caps its value at the figure its range message names: 6 bits give 0x3F, 3
// give 7, 5 give 0x1F and 8 give 0xFF. With the shift of 2, a typed offset of 0x3C lands as 0x0F
// in bits 7:2. Bits 24 to 30 have no row, and the two-bit type field offers only codes 0 and 1.
constexpr std::array<BitField, 6> kDmConfigIoFields{{
    {.label = "Configuration Type", .kind = R, .lsb = 0, .width = 2, .choices = kConfigurationType},
    {.label = "Register Number", .kind = H, .lsb = 2, .width = 6, .digits = 2, .maxChars = 2, .entryShift = kDwordShift,
     .rangeMessage = "The value of Register Number has exceeded 0x3F"},
    {.label = "Function Number", .kind = H, .lsb = 8, .width = 3, .digits = 1, .maxChars = 1,
     .rangeMessage = "The value of Function Number has exceeded 0x7"},
    {.label = "Device Number", .kind = H, .lsb = 11, .width = 5, .digits = 2, .maxChars = 2,
     .rangeMessage = "The value of Device Number has exceeded 0x1F"},
    {.label = "Bus Number", .kind = H, .lsb = 16, .width = 8, .digits = 2, .maxChars = 2,
     .rangeMessage = "The value of Bus Number has exceeded 0xFF"},
    {.label = "Configuration Enabled", .kind = C, .lsb = 31},
}};

}  // namespace

// Positional layouts read: id, title, fields, value width in bits, the hex-message flag, then the
// failure text. Any trailing members left out keep their defaults.
const DialogLayout kModeArbitration6271{DialogId::ModeArbitration6271, "Mode / Arbitration", kModeArbitrationFields, 32, true,
                                        "QivRegisterWrite() FAILED"};
const DialogLayout kModeArbitration6273{DialogId::ModeArbitration6273, "Mode / Arbitration Registers",
                                        kModeArbitration6273Fields, 32, true, "QivRegisterWrite() FAILED"};
// Only this layout passes a seventh value; the others leave that member at its default.
const DialogLayout kEndianDescriptor{DialogId::EndianDescriptor, "Big/Little Endian Descriptor Register", kEndianFields,
                                     kByteBits, true, kWriteFailed, true};
// Passes neither the hex flag nor a failure text, so both keep their defaults.
const DialogLayout kLocalMiscControl{DialogId::LocalMiscControl, "Local Miscellaneous Control Register", kMiscControlFields,
                                     kByteBits};
// Region 0 alone passes false for the hex-message flag; Region 1 and the remap dialogs pass true.
const DialogLayout kRegion0Descriptor{DialogId::Region0Descriptor, "Region 0 Descriptor", kRegion0Fields, 32, false, kWriteFailed};
const DialogLayout kRegion1Descriptor{DialogId::Region1Descriptor, "Region 1 Descriptor", kRegion1Fields, 32, true, kWriteFailed};
const DialogLayout kDmPciRemap6271{DialogId::DmPciRemap6271, "DM PCI Remap Register", kDmPciRemap6271Fields, 32, true, kWriteFailed};
const DialogLayout kDmPciRemap6273{DialogId::DmPciRemap6273, "DM PCI Remap Register", kDmPciRemap6273Fields, 32, true, kWriteFailed};
const DialogLayout kDmConfigIo{DialogId::DmConfigIo, "DM Config/IO", kDmConfigIoFields, 32, true, "QivRegisterWrite() FAILED"};

}  // namespace dialogs
