// Detail dialogs of the messaging-queue views.

#include <array>

#include "regviews/dialogs/DialogTables.h"

namespace dialogs {
namespace {

constexpr FieldKind C = FieldKind::Check;
constexpr FieldKind I = FieldKind::Indicator;

// Checkboxes on bits 7:0 except bit 5, the inbound post list interrupt status, which is an
// indicator.
constexpr std::array<BitField, 8> kUnitStatusControlFields{{
    {"I2O Decode Enable", C, 0},
    {"FIFO Local Space Select", C, 1},
    {"Outbound Post List FIFO Prefetch Enable", C, 2},
    {"Inbound Post List FIFO Prefetch Enable", C, 3},
    {"Inbound Post List FIFO Interrupt Mask", C, 4},
    {"Inbound Post List FIFO Interrupt (Status)", I, 5},
    {"Outbound Free List FIFO Overflow Interrupt Mask", C, 6},
    {"Outbound Free List FIFO Overflow Interrupt", C, 7},
}};

// Bits 8:2 only, with no field for bits 1:0; bit 5 is a checkbox here, unlike the unit dialog's
// indicator.
constexpr std::array<BitField, 7> kQueueStatusControlFields{{
    {"Outbound Post Queue Prefetch Enable", C, 2},
    {"Inbound Free Queue Prefetch Enable", C, 3},
    {"Inbound Post Queue Interrupt Mask", C, 4},
    {"Inbound Post Queue Interrupt", C, 5},
    {"Outbound Free Queue Overflow Interrupt Mask", C, 6},
    {"Outbound Free Queue Overflow Interrupt", C, 7},
    {"Outbound Option Interrupt Mask", C, 8},
}};

}  // namespace

// The only layout in this file that sets a write-failure message and closesOnWriteFail; the queue
// dialog keeps the defaults.
const DialogLayout kUnitStatusControl{.id = DialogId::UnitStatusControl, .title = "Unit Status/Control Register",
                                      .fields = kUnitStatusControlFields, .writeFailMessage = "QivRegisterWrite () FAILED",
                                      .closesOnWriteFail = true};
const DialogLayout kQueueStatusControl{DialogId::QueueStatusControl, "Queue Status/Control", kQueueStatusControlFields};

}  // namespace dialogs
