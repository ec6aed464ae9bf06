// The 6271's register groups, and the messaging-queue group it shares with the 6273.

#include "regviews/hooks/QueueSize.h"
#include "regviews/maps/BridgeRows.h"
#include "regviews/maps/ChipMaps.h"

namespace maps {
namespace {

// Rows run in offset order. Only the arbitration, endian and DM PCI remap rows belong to the 6271;
// the rest come from BridgeRows.h.
constexpr std::array<RegisterRow, 15> kLocalRows{{
    kLocal0Range,
    kLocal0Remap,
    {.label = "Local Arbitration", .offset = 0x08, .dialog = DialogId::ModeArbitration6271},
    {.label = "Endian Descriptor", .offset = 0x0C, .dialog = DialogId::EndianDescriptor},
    kExpRomRange,
    kExpRomRemap,
    kRegion0,
    kDmRange,
    kDmMemBase,
    kDmIoBase,
    {.label = "DM PCI Remap", .offset = 0x28, .dialog = DialogId::DmPciRemap6271},
    kDmConfigIo,
    kLocal1Range,
    kLocal1Remap,
    kRegion1,
}};
// 0x00 + 0x30 reads 0x00–0x2F, and 0xF0 + 0x0C reads 0xF0–0xFB. Together these span exactly the
// rows above.
constexpr std::array<LoadStep, 2> kLocalLoads{{{LoadCall::RegisterReadAll, 0x00, 0x30}, {LoadCall::RegisterReadAll, 0xF0, 0x0C}}};

constexpr auto kPciRows = BridgePciHeader(k6271HeaderLabels);

constexpr auto kRunTimeRows = BridgeRunTimeRows(DialogId::InterruptControlStatus6271, DialogId::EepromPciUserIo6271);
// The first step reads mailboxes 0 and 1 at 0x78–0x7F. The second starts at 0x48 and runs up to
// 0x7F.
constexpr std::array<LoadStep, 2> kRunTimeLoads{{{LoadCall::RegisterReadAll, 0x78, 0x08}, {LoadCall::RegisterReadAll, 0x48, 0x38}}};

constexpr auto kDmaRows = BridgeDmaRows(DialogId::ChannelMode6271);

// Both FIFO controls use bit 3 of their register. This one sits on the read-only status row, and
// the next one on the editable mask row.
constexpr std::array<BitControl, 1> kFifoInterruptActive{{{"FIFO Interrupt Active (Status)", ControlKind::Check, 3, 1, {}, 1, SizeRule::Range, -1, true}}};
constexpr std::array<BitControl, 1> kMaskFifoInterrupt{{{"Mask FIFO Interrupt", ControlKind::Check, 3}}};
// Shows BridgeQueueSizeText applied to the messaging unit configuration register at 0xC0.
constexpr std::array<BitControl, 1> kQueueSize{{{.label = "Queue Size", .kind = ControlKind::Text, .describe = hooks::BridgeQueueSizeText}}};
// Two blocks match the two load steps below: the post FIFO interrupt status and mask at 0x30/0x34,
// and the queue registers at 0xC0–0xE8.
constexpr std::array<RegisterRow, 13> kQueueRows{{
    {.label = "Outbound Post FIFO Interrupt Status", .offset = 0x30, .readOnly = true, .controls = kFifoInterruptActive},
    {.label = "Outbound Post FIFO Interrupt Mask", .offset = 0x34, .controls = kMaskFifoInterrupt},
    {.label = "Messaging Unit Configuration Register", .offset = 0xC0, .controls = kQueueSize},
    {.label = "FIFO Base Address Register", .offset = 0xC4},
    {.label = "Inbound Free Head Pointer Register", .offset = 0xC8},
    {.label = "Inbound Free Tail Pointer Register", .offset = 0xCC},
    {.label = "Inbound Post Head Pointer Register", .offset = 0xD0},
    {.label = "Inbound Post Tail Pointer Register", .offset = 0xD4},
    {.label = "Outbound Free Head Pointer Register", .offset = 0xD8},
    {.label = "Outbound Free Tail Pointer Register", .offset = 0xDC},
    {.label = "Outbound Post Head Pointer Register", .offset = 0xE0},
    {.label = "Outbound Post Tail Pointer Register", .offset = 0xE4},
    {.label = "FIFO Status/Control Register", .offset = 0xE8, .dialog = DialogId::UnitStatusControl},
}};
// 0x30 + 0x08 reads 0x30–0x37, and 0xC0 + 0x2C reads 0xC0–0xEB, ending with the FIFO
// status/control dword.
constexpr std::array<LoadStep, 2> kQueueLoads{{{LoadCall::RegisterReadAll, 0x30, 0x08}, {LoadCall::RegisterReadAll, 0xC0, 0x2C}}};

// Shared by the DMA and queue groups' failure messages.
constexpr std::string_view kWritingFailed = "Writing to QIV Register failed";

}  // namespace

// The local, DMA and queue groups add kBridgeSerialDelta. The run-time group sets none; its rows
// carry serialLabel values instead.
const RegisterGroup k6271Local{
    .viewNumber = 3, .chip = Chip6271, .caption = "Local Configuration Registers",
    .protocol = EditProtocol::WriteThrough, .space = RegisterSpace::Local, .loads = kLocalLoads, .rows = kLocalRows,
    .labelRule = LabelRule::PciWithPciAccess, .serialDelta = kBridgeSerialDelta,
};
// The configuration group sets no labelRule and loads through the common kPciConfigLoad.
const RegisterGroup k6271Pci{
    .viewNumber = 5, .chip = Chip6271, .caption = "PCI Registers",
    .protocol = EditProtocol::WriteThrough, .space = RegisterSpace::PciConfig, .loads = kPciConfigLoad, .rows = kPciRows,
    .messages = {.commitFailed = "ERROR: Unable to write to PCI register"},
};
const RegisterGroup k6271RunTime{
    .viewNumber = 6, .chip = Chip6271, .caption = "Run Time Registers",
    .protocol = EditProtocol::WriteThrough, .space = RegisterSpace::Local, .loads = kRunTimeLoads, .rows = kRunTimeRows,
    .labelRule = LabelRule::PciInPciMode,
    .messages = {.commitFailed = "ERROR: Unable to writing to QIV Register: %08X"},
};
const RegisterGroup k6271Dma{
    .viewNumber = 7, .chip = Chip6271, .caption = "DMA Registers",
    .protocol = EditProtocol::WriteThrough, .space = RegisterSpace::Local, .loads = kBridgeDmaLoad, .rows = kDmaRows,
    .labelRule = LabelRule::PciInPciMode, .serialDelta = kBridgeSerialDelta,
    .messages = {.commitFailed = kWritingFailed, .partWriteFailed = kWritingFailed},
};
// The one queue group for both bridges is tagged Chip6271 with view 8. ChipMaps.h declares no 6273
// counterpart.
const RegisterGroup kBridgeQueue{
    .viewNumber = 8, .chip = Chip6271, .caption = "Messaging Queue Registers",
    .protocol = EditProtocol::WriteThrough, .space = RegisterSpace::Local, .loads = kQueueLoads, .rows = kQueueRows,
    .labelRule = LabelRule::PciInPciMode, .serialDelta = kBridgeSerialDelta,
    .messages = {.commitFailed = kWritingFailed},
};

}  // namespace maps
