// Detail dialogs of the 6275 run-time registers, and the two display-only
// dialogs of the hidden power-management values. None of them writes: the
// view puts their value into the register's field.

#include <array>

#include "regviews/dialogs/DialogTables.h"

namespace dialogs {
namespace {

constexpr FieldKind C = FieldKind::Check;
constexpr FieldKind R = FieldKind::Radio;

// --- interrupt control/status and the EEPROM boundary (4Ch) --------------------

constexpr uint8_t kBoundaryLsb = 16;
constexpr uint8_t kBoundaryShownBits = 7;  // the chip keeps bits 22:16; the entry replaces 31:16
// Bits 11:0 are single checks; the boundary field takes width 32 - 16 = 16, bits 31:16, while
// shownWidth limits what is shown to the low 7 of those bits, 22:16.
constexpr std::array<BitField, 13> kInterruptControlFields{{
    {"Local Interrupt 1 Enable", C, 0},
    {"Local Interrupt 1 Polarity", C, 1},
    {"Local Interrupt 1 Status", C, 2},
    {"Local Interrupt 2 Enable", C, 3},
    {"Local Interrupt 2 Polarity", C, 4},
    {"Local Interrupt 2 Status", C, 5},
    {"PCI Interrupt Enable", C, 6},
    {"Software Interrupt", C, 7},
    {"Local Interrupt 1 Select Enable", C, 8},
    {"Local Interrupt 2 Select Enable", C, 9},
    {"Local Edge Triggerable Interrupt Clear", C, 10},
    {"Local Edge Triggerable Interrupt Clear", C, 11},
    {.label = "Serial EEPROM Write-Protected Address Boundary", .kind = FieldKind::Hex, .lsb = kBoundaryLsb,
     .width = 32 - kBoundaryLsb, .lowerCase = true, .shownWidth = kBoundaryShownBits},
}};

// --- PCI target response, serial EEPROM and initialization control (50h) -------

constexpr std::array<Choice, 4> kTargetWriteDelay{{{"0 LCLKs", 0}, {"4 LCLKs", 1}, {"8 LCLKs", 2}, {"16 LCLKs", 3}}};
// Both BARs are on for 00 and for 11; 00 is written.
constexpr std::array<Choice, 3> kBarEnables{{
    {"PCIBAR0 and PCIBAR1", 0, 3}, {"PCIBAR0 (Memory) only", 1}, {"PCIBAR1 (I/O) only", 2}}};
// Fields start at bit 6, and bits 5:0 have no field. The write delay and BAR enables are 2-bit
// radios at 11:10 and 13:12, and the retry delay is 4 bits at 22:19, shown as one lower-case
// digit.
constexpr std::array<BitField, 21> kTargetResponseFields{{
    {"PCI Target Write FIFO Full Condition", C, 6},
    {"Local Arbiter LGNT Signal Select Enable", C, 7},
    {"Ready Timeout Enable", C, 8},
    {"Ready Timeout Select", C, 9},
    {"PCI Target Write Delay", R, 10, 2, kTargetWriteDelay},
    {"PCI Configuration BAR Enables", R, 12, 2, kBarEnables},
    {"Delayed Read Mode", C, 14},
    {"PCI Read with Write Flush Mode", C, 15},
    {"PCI Read No Flush Mode", C, 16},
    {"PCI Read No Write Mode", C, 17},
    {"PCI Target PCI Write Mode", C, 18},
    {.label = "PCI Target Retry Delay Clocks", .kind = FieldKind::Hex, .lsb = 19, .width = 4, .maxChars = 1, .lowerCase = true},
    {"PCI Target LOCK Enable", C, 23},
    {"Serial EEPROM Clock", C, 24},
    {"Serial EEPROM Chip Select", C, 25},
    {"Write Bit to Serial EEPROM", C, 26},
    {"Read Serial EEPROM Data Bit", C, 27},
    {"Serial EEPROM Valid", C, 28},
    {"Reload Configuration Registers", C, 29},
    {"PCI Adapter Software Reset", C, 30},
    {"Disconnect with Flush Read FIFO", C, 31},
}};

// --- general-purpose I/O (54h): three bits per pin, GPIO8 without a select -----

constexpr uint8_t kBitsPerPin = 3;
// Builds the three checkboxes of one pin under its group caption: select at 3 * pin, direction one
// above it and data two above it, e.g. pin 5 gives bits 15, 16 and 17 and pin 7 gives bits 21 to
// 23.
constexpr std::array<BitField, 3> Pin(uint8_t pin, std::string_view group, std::string_view select, std::string_view direction,
                                      std::string_view data) {
    // The cast is needed because kBitsPerPin * pin is computed as int.
    const auto lsb = static_cast<uint8_t>(kBitsPerPin * pin);
    return {{
        {.label = select, .kind = C, .lsb = lsb, .group = group},
        {.label = direction, .kind = C, .lsb = static_cast<uint8_t>(lsb + 1), .group = group},
        {.label = data, .kind = C, .lsb = static_cast<uint8_t>(lsb + 2), .group = group},
    }};
}
// Written out by hand instead of Pin(8, ...), whose select slot 3 * 8 = 24 is left out; direction
// and data keep Pin's offsets, 25 and 26.
constexpr std::array<BitField, 2> kGpio8{{
    {.label = "GPIO8 Direction", .kind = C, .lsb = 25, .group = "GPIO 8"},
    {.label = "GPIO8 Data", .kind = C, .lsb = 26, .group = "GPIO 8"},
}};
// Bits 24 and 31:27 are not shown and go back as they came.
constexpr auto kGeneralPurposeIoFields =
    Join(Join(Join(Join(Pin(0, "GPIO 0", "GPIO0 or WAITo# Pin Select", "GPIO0 Direction", "GPIO0 Data"),
                        Pin(1, "GPIO 1", "GPIO1 or LLOCKo# Pin Select", "GPIO1 Direction", "GPIO1 Data")),
                   Join(Pin(2, "GPIO 2", "GPIO2 or CS2# Pin Select", "GPIO2 Direction", "GPIO2 Data"),
                        Pin(3, "GPIO 3", "GPIO3 or CS3# Pin Select", "GPIO3 Direction", "GPIO3 Data"))),
              Join(Join(Pin(4, "GPIO 4", "GPIO4 or LA27 Pin Select", "GPIO4 Direction", "GPIO4 Data"),
                        Pin(5, "GPIO 5", "GPIO5 or LA26 Pin Select", "GPIO5 Direction", "GPIO5 Data")),
                   Join(Pin(6, "GPIO 6", "GPIO6 or LA25 Pin Select", "GPIO6 Direction", "GPIO6 Data"),
                        Pin(7, "GPIO 7", "GPIO7 or LA24 Pin Select", "GPIO7 Direction", "GPIO7 Data")))),
         kGpio8);

// --- the hidden power-management values: four slots each, shown only -----------

constexpr FieldKind S = FieldKind::Shown;
// Four whole bytes, one per slot from bit 0 upward, shown in lower case; kind Shown is paired with
// displayOnly on the layout.
constexpr std::array<BitField, 4> kHidden1Fields{{
    {.label = "D0 Power Consumed", .kind = S, .lsb = 0, .width = 8, .lowerCase = true},
    {.label = "D3 Power Consumed", .kind = S, .lsb = 8, .width = 8, .lowerCase = true},
    {.label = "D0 Power Dissipated", .kind = S, .lsb = 16, .width = 8, .lowerCase = true},
    {.label = "D3 Power Dissipated", .kind = S, .lsb = 24, .width = 8, .lowerCase = true},
}};
// Four 2-bit slots packed into bits 7:0 at offsets 0, 2, 4 and 6.
constexpr std::array<BitField, 4> kHidden2Fields{{
    {.label = "Data_Scale 0", .kind = S, .lsb = 0, .width = 2, .lowerCase = true},
    {.label = "Data_Scale3", .kind = S, .lsb = 2, .width = 2, .lowerCase = true},
    {.label = "Data_Scale4", .kind = S, .lsb = 4, .width = 2, .lowerCase = true},
    {.label = "Data_Scale7", .kind = S, .lsb = 6, .width = 2, .lowerCase = true},
}};

}  // namespace

// Titles follow the registers; the 6275 interrupt layout has its own id, separate from the Q620
// run-time ones.
const DialogLayout kInterruptControlStatus6275{DialogId::InterruptControlStatus6275, "Interrupt Control/Status",
                                               kInterruptControlFields};
const DialogLayout kPciTargetResponse{DialogId::PciTargetResponse,
                                      "PCI Target Response, Serial EEPROM, and Initialization Control", kTargetResponseFields};
const DialogLayout kGeneralPurposeIo{DialogId::GeneralPurposeIo, "General Purpose I/O Control", kGeneralPurposeIoFields};
// Only the two hidden-value layouts set displayOnly.
const DialogLayout kHiddenRegister1{.id = DialogId::HiddenRegister1, .title = "Hidden Register 1", .fields = kHidden1Fields,
                                    .displayOnly = true};
const DialogLayout kHiddenRegister2{.id = DialogId::HiddenRegister2, .title = "Hidden Register 2", .fields = kHidden2Fields,
                                    .displayOnly = true};

}  // namespace dialogs
