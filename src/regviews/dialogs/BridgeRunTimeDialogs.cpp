// Detail dialogs of the 6271 and 6273 run-time registers. Both chips share
// the layouts; the 6273 adds a few bits, and only the 6271 shows bit 31 of
// the EEPROM, PCI, User IO register.

#include <array>

#include "regviews/dialogs/DialogTables.h"

namespace dialogs {
namespace {

// One-letter kinds shorten the positional rows. The Control and Status helpers below fill in their
// own kinds.
constexpr FieldKind C = FieldKind::Check;
constexpr FieldKind H = FieldKind::Hex;
constexpr FieldKind R = FieldKind::Radio;
// Failure text shared by all four layouts in this file.
constexpr std::string_view kWriteFailed = "QivRegisterWrite () FAILED";

// --- interrupt control/status (68h) --------------------------------------------

constexpr std::string_view kControl = "Control";
// Group captions; every row built by Control or Status carries one of them.
constexpr std::string_view kStatus = "Status";
// Makes a one-bit check box in the Control group.
constexpr BitField Control(std::string_view label, uint8_t bit) { return {.label = label, .kind = C, .lsb = bit, .group = kControl}; }
// Makes a one-bit row in the Status group. It is a plain indicator unless a kind is passed, as the
// four abort bits do.
constexpr BitField Status(std::string_view label, uint8_t bit, FieldKind kind = FieldKind::Indicator) {
    return {.label = label, .kind = kind, .lsb = bit, .group = kStatus};
}
constexpr FieldKind kAbort = FieldKind::InvertedIndicator;  // checked while the chip reports 0

// Bits 0 to 3, common to both chips and placed ahead of the 6273's power management bits.
constexpr std::array<BitField, 4> kInterruptEnables{{
    Control("Enable Local Bus LSERR#", 0),
    Control("Enable LESRR# When PCI Parity Error", 1),
    Control("Generate PCI Bus SERR#", 2),
    Control("Mailbox Interrupt Enabled", 3),
}};
// Bits 4 to 6, present in the 6273 table only; the 6271 leaves these bits without rows.
constexpr std::array<BitField, 3> kPowerManagementControls6273{{
    Control("Power Management Interrupt Enable", 4),
    Control("Power Management Interrupt", 5),
    Control("Local Data Parity Check Error Enable", 6),
}};
// Bits 8 to 31 for both chips; bit 7 has no row in either table. Bits 13 to 15 and 20 to 31 are
// shown as status, and the rest are controls.
constexpr std::array<BitField, 24> kInterruptControlsAndStatus{{
    Control("PCI Interrupt Enabled", 8),
    Control("PCI Doorbell Interrupt Enabled", 9),
    Control("PCI Abort Interrupt Enabled", 10),
    Control("PCI Local Interrupt Enabled", 11),
    Control("Retry Abort Enabled", 12),
    Status("PCI Doorbell  Interrupt Active", 13),
    Status("PCI Abort Interrupt Active", 14),
    Status("Local Interrupt Active", 15),
    Control("Local Interrupt Output Enabled", 16),
    Control("Local Doorbell Interrupt Enabled", 17),
    Control("Local DMA CH0 Interrupt Enabled", 18),
    Control("Local DMA CH1 Interrupt Enabled", 19),
    Status("Local Doorbell Interrupt Active", 20),
    Status("DMA CH0 Interrupt Active", 21),
    Status("DMA CH1 Interrupt Active", 22),
    Status("BIST Interrupt Active", 23),
    Status("DM During Master/Target Abort", 24, kAbort),
    Status("DMA CH0 During Master/Target Abort", 25, kAbort),
    Status("DMA CH1 During Master/Target Abort", 26, kAbort),
    Status("Target Abort Generated After 256 Retries", 27, kAbort),
    Status("PCI Wrote Data to Mailbox 0", 28),
    Status("PCI Wrote Data to Mailbox 1", 29),
    Status("PCI Wrote Data to Mailbox 2", 30),
    Status("PCI Wrote data to Mailbox 3", 31),
}};
constexpr auto kInterruptControl6271Fields = Join(kInterruptEnables, kInterruptControlsAndStatus);
// The 6271 table has 28 rows. The 6273 table has 31: the 4 enables, its 3 extra controls and the
// shared 24.
constexpr auto kInterruptControl6273Fields =
    Join(Join(kInterruptEnables, kPowerManagementControls6273), kInterruptControlsAndStatus);

// --- EEPROM, PCI, User IO (6Ch) ------------------------------------------------

constexpr std::array<BitField, 6> kCommandCodesAndUserIo{{
    {"PCI Read Cmd Code for DMA", H, 0, 4},
    {"PCI Write Cmd Code for DMA", H, 4, 4},
    {"PCI Mem Read Cmd Code for DM", H, 8, 4},
    {"PCI Mem Write Cmd Code for DM", H, 12, 4},
    {"General Purpose Output", C, 16},
    {"General Purpose Input", FieldKind::Indicator, 17},
}};
// Each radio lists the user pin for value 1 first and the LLOCK pin for value 0.
constexpr std::array<Choice, 2> kUserInput{{{"USERi", 1}, {"LLOCKi#", 0}}};
constexpr std::array<Choice, 2> kUserOutput{{{"USERo", 1}, {"LLOCKo#", 0}}};
// 6273 only: bits 18 and 19 as unlabeled one-bit radios choosing between the user and LLOCK
// functions.
constexpr std::array<BitField, 2> kUserPinSelects6273{{
    {"", R, 18, 1, kUserInput},
    {"", R, 19, 1, kUserOutput},
}};
// Bits 24 to 30 for both chips; bits 20 to 23 have no row in either table.
constexpr std::array<BitField, 7> kSerialEepromControls{{
    {"Serial EEPROM Clock", C, 24},
    {"Serial EEPROM Chip Select", C, 25},
    {"Write Bit to Serial EEPROM", C, 26},
    {"Read Serial EEPROM Data Bit", FieldKind::Indicator, 27},
    {"Serial EEPROM Present", FieldKind::Indicator, 28},
    {"Reload Configuration Registers", C, 29},
    // Resetting the adapter would cut the serial link the dialog runs over.
    {"PCI Adapter Software Reset", FieldKind::IndicatorInSerial, 30},
}};
constexpr std::array<BitField, 1> kLocalInitStatus6271{{{"Local Init Status", C, 31}}};
constexpr auto kEepromPciUserIo6271Fields = Join(Join(kCommandCodesAndUserIo, kSerialEepromControls), kLocalInitStatus6271);
// Both tables share the command codes and bits 0 to 17. The 6271 table ends with bit 31, while the
// 6273 table adds bits 18 and 19 and stops at bit 30.
constexpr auto kEepromPciUserIo6273Fields = Join(Join(kCommandCodesAndUserIo, kUserPinSelects6273), kSerialEepromControls);

}  // namespace

// All four layouts use 32-bit values, the hex-message flag and this file's failure text. Only the
// 6273 interrupt title is plural.
const DialogLayout kInterruptControlStatus6271{DialogId::InterruptControlStatus6271, "Interrupt Control/Status Register",
                                               kInterruptControl6271Fields, 32, true, kWriteFailed};
const DialogLayout kInterruptControlStatus6273{DialogId::InterruptControlStatus6273, "Interrupt Control/Status Registers",
                                               kInterruptControl6273Fields, 32, true, kWriteFailed};
const DialogLayout kEepromPciUserIo6271{DialogId::EepromPciUserIo6271, "EEPROM, PCI, User IO", kEepromPciUserIo6271Fields, 32,
                                        true, kWriteFailed};
const DialogLayout kEepromPciUserIo6273{DialogId::EepromPciUserIo6273, "EEPROM, PCI, User IO", kEepromPciUserIo6273Fields, 32,
                                        true, kWriteFailed};

}  // namespace dialogs
