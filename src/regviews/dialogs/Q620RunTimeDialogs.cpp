// Detail dialogs of the Q620 run-time registers: the PCI and local
// interrupt status and enable registers. They never write: the view puts
// their value into the register's field.

#include <array>

#include "regviews/dialogs/DialogTables.h"

namespace dialogs {
namespace {

constexpr FieldKind C = FieldKind::Check;
constexpr FieldKind I = FieldKind::Indicator;

// Group caption shared by every field of the PCI interrupt status dialog.
constexpr std::string_view kStatus = "Status";
// Only bit 0, the SERR# generator, is a checkbox; bits 13:8 and 19:16 are indicators. Bits 7:1 and
// 15:14 have no field.
constexpr std::array<BitField, 11> kPciInterruptStatusFields{{
    {.label = "Generate PCI Bus SERR#", .kind = C, .lsb = 0, .group = kStatus},
    {.label = "DMA CH0 Interrupt", .kind = I, .lsb = 8, .group = kStatus},
    {.label = "DMA CH1 Interrupt", .kind = I, .lsb = 9, .group = kStatus},
    {.label = "DMA CH2 Interrupt", .kind = I, .lsb = 10, .group = kStatus},
    {.label = "PCI Doorbell Interrupt", .kind = I, .lsb = 11, .group = kStatus},
    {.label = "Local Interrupt", .kind = I, .lsb = 12, .group = kStatus},
    {.label = "PCI Abort Interrupt", .kind = I, .lsb = 13, .group = kStatus},
    {.label = "Direct Master--Master or Target Abort Detected", .kind = I, .lsb = 16, .group = kStatus},
    {.label = "DMA CH0--Master or Target Abort Detected", .kind = I, .lsb = 17, .group = kStatus},
    {.label = "DMA CH1--Master or Target Abort Detected", .kind = I, .lsb = 18, .group = kStatus},
    {.label = "Target Abort Generated", .kind = I, .lsb = 19, .group = kStatus},
}};

// Enable bits sit on the same positions as status bits 13:8, e.g. DMA CH1 status and its enable
// are both bit 9; bit 0 here is the PCI interrupt enable rather than SERR#.
constexpr std::array<BitField, 7> kPciInterruptEnableFields{{
    {"PCI Interrupt Enable", C, 0},
    {"DMA CH0 Interrupt Enable", C, 8},
    {"DMA CH1 Interrupt Enable", C, 9},
    {"DMA CH2 Interrupt Enable", C, 10},
    {"PCI Doorbell Interrupt Enable", C, 11},
    {"PCI Local Interrupt Enable", C, 12},
    {"PCI Abort Interrupt Enable", C, 13},
}};

// Bit 0 and bits 19:17 and 23:22 have no field. Timeout, parity, INTI, power management, INTA#,
// PME#, ENUM#, SERR and refresh are checkboxes; the rest are indicators.
constexpr std::array<BitField, 26> kLocalInterruptStatusFields{{
    {"PCI Abort Interrupt", I, 1},
    {"PCI Error Interrupt", I, 2},
    {"Local Bus Timeout Interrupt", C, 3},
    {"Serial Port Interrupt 1", I, 4},
    {"Serial Port Interrupt 2", I, 5},
    {"Local Bus parity Error", C, 6},
    {"INTI Interrupt", C, 7},
    {"DMA CH0 Interrupt", I, 8},
    {"DMA Ch1 Interrupt", I, 9},
    {"DMA Ch2 Interrupt", I, 10},
    {"Local Doorbell Interrupt", I, 11},
    {"BIST Interrupt", I, 12},
    {"Power Management Interrupt", C, 13},
    {"PCI INTA# Interrupt", C, 14},
    {"PCI PME# Interrupt", C, 15},
    {"PCI ENUM# Interrupt", C, 16},
    {"PCI SERR Interrupt", C, 20},
    {"Refresh Local Interrupt Status", C, 21},
    {"Mailbox 0 Interrupt", I, 24},
    {"Mailbox 1 Interrupt", I, 25},
    {"mailbox 2 Interrupt", I, 26},
    {"Mailbox 3 Interrupt", I, 27},
    {"Mailbox 4 Interrupt", I, 28},
    {"Mailbox 5 Interrupt", I, 29},
    {"Mailbox 6 Interrupt", I, 30},
    {"Mailbox 7 Interrupt", I, 31},
}};

// Bits 23:22 are not shown and go back as they came.
constexpr std::array<BitField, 30> kLocalInterruptEnableFields{{
    {"Local Interrupt Output Enable", C, 0},
    {"PCI Abort Interrupt Enable", C, 1},
    {"PCI Parity Error Interrupt Enable", C, 2},
    {"Local Bus Timeout Interrupt Enable", C, 3},
    {"Serial Port Interrupt 1 Enable", C, 4},
    {"Serial Port Interrupt 2 Enable", C, 5},
    {"Local parity Error Interrupt Enable", C, 6},
    {"INTI Interrupt Enable", C, 7},
    {"local DMA CH0 Interrupt Enable", C, 8},
    {"Local DMA Ch1 Interrupt Enable", C, 9},
    {"Local DMA Ch2 Interrupt Enable", C, 10},
    {"Local Doorbell Interrupt Enable", C, 11},
    {"BIST Interrupt Enable", C, 12},
    {"Power Management Interrupt Enable", C, 13},
    {"PCI INTA Interrupt Enable", C, 14},
    {"PCI PME Interrupt Enable", C, 15},
    {"PCI ENUM# Interrupt Enable", C, 16},
    {"INTO Polarity", C, 17},
    {"INTI Polarity", C, 18},
    {"CINT Polarity", C, 19},
    {"PCI SERR Interrupt Enable", C, 20},
    {"Refresh Local Interrupt Enable", C, 21},
    {"Mailbox 0 Interrupt Enable", C, 24},
    {"Mailbox 1 Interrupt Enable", C, 25},
    {"mailbox 2 Interrupt Enable", C, 26},
    {"Mailbox 3 Interrupt Enable", C, 27},
    {"Mailbox 4 Interrupt Enable", C, 28},
    {"Mailbox 5 Interrupt Enable", C, 29},
    {"Mailbox 6 Interrupt Enable", C, 30},
    {"Mailbox 7 Interrupt Enable", C, 31},
}};

}  // namespace

// Each run-time dialog is titled after its register; status and enable get separate layouts even
// where their bit positions line up.
const DialogLayout kPciInterruptStatus{DialogId::PciInterruptStatus, "PCI Interrupt Status", kPciInterruptStatusFields};
const DialogLayout kPciInterruptEnable{DialogId::PciInterruptEnable, "PCI Interrupt Enable", kPciInterruptEnableFields};
// The local enable dialog adds the polarity bits 19:17 that the status dialog leaves out; its
// other enables match status positions 1 to 16, 20, 21 and 31:24.
const DialogLayout kLocalInterruptStatus{DialogId::LocalInterruptStatus, "Local Interrupt Status", kLocalInterruptStatusFields};
const DialogLayout kLocalInterruptEnable{DialogId::LocalInterruptEnable, "Local Interrupt Enable", kLocalInterruptEnableFields};

}  // namespace dialogs
