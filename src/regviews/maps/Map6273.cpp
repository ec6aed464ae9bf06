// The 6273's register groups. Its messaging-queue view is the 6271's.

#include "regviews/maps/BridgeRows.h"
#include "regviews/maps/ChipMaps.h"

namespace maps {
namespace {

// Used as the lockedOutsideSerial mask of the Local Misc. Control row.
constexpr uint32_t kMiscLocalInitDone = 1u << 2;  // set by the chip; changed only over the serial link

// Unlike the 6271, the dword at 0x0C becomes three rows: endian in byte 0, misc control in byte 1,
// and the EEPROM write-protected address in the high half. A DM dual address cycle row at 0xFC
// follows Local1.
constexpr std::array<RegisterRow, 18> kLocalRows{{
    kLocal0Range,
    kLocal0Remap,
    {.label = "Mode-DMA\nArbitration", .offset = 0x08, .dialog = DialogId::ModeArbitration6273},
    {.label = "Endian Descriptor", .offset = 0x0C, .part = kByte0, .digits = 2, .dialog = DialogId::EndianDescriptor, .maxChars = 2},
    {.label = "Local Misc. Control", .offset = 0x0C, .part = kByte1, .digits = 2, .dialog = DialogId::LocalMiscControl,
     .lockedOutsideSerial = kMiscLocalInitDone, .maxChars = 2},
    {.label = "Serial EEPROM\nWrite-Protected\nAddress", .offset = 0x0C, .part = kHighHalf, .digits = 4, .maxChars = 4},
    kExpRomRange,
    kExpRomRemap,
    kRegion0,
    kDmRange,
    kDmMemBase,
    kDmIoBase,
    {.label = "DM PCI Remap", .offset = 0x28, .dialog = DialogId::DmPciRemap6273},
    kDmConfigIo,
    kLocal1Range,
    kLocal1Remap,
    kRegion1,
    {.label = "DM Dual Addr Cycle", .offset = 0xFC},
}};
// 0xF0 + 0x10 reaches 0xFF, four bytes further than the 6271, so that 0xFC is included.
constexpr std::array<LoadStep, 2> kLocalLoads{{{LoadCall::RegisterReadAll, 0x00, 0x30}, {LoadCall::RegisterReadAll, 0xF0, 0x10}}};

constexpr uint32_t kVpdAddressBits = 0x0FFF0000;  // bits 27:16; bit 31 is the flag that starts a transfer
// Eight hex characters hold a full 32-bit value.
constexpr uint8_t kWholeDwordChars = 8;

// Only the capability labels change in serial mode.
constexpr uint32_t kCapabilitySerialDelta = 0x140;
// Given only to the capability pointer row, the single row here with a serialLabel.
constexpr uint32_t kSame = kSameLabelInSerial;
// These rows cover 0x34 and 0x40–0x53 and are appended after the bridge header. The clearedByOne
// fields name status bits such as PME status, which the PCI power-management layout clears by
// writing one.
constexpr std::array<RegisterRow, 12> kCapabilityRows{{
    {.label = "New Capability Pointer Register", .offset = 0x34, .part = kByte0, .digits = 2, .serialLabel = kSame},
    {.label = "Power Mgmt\nCapability ID", .offset = 0x40, .part = kByte0, .digits = 2},
    {.label = "Power Mgmt\nNext Item Ptr", .offset = 0x40, .part = kByte1, .digits = 2},
    {.label = "Power Mgmt\nCapabilities", .offset = 0x40, .part = kHighHalf, .digits = 4, .dialog = DialogId::PowerManagementCapabilities},
    // Shows the whole dword, with at least four digits; a commit writes the
    // control/status half only.
    {.label = "Power Mgmt\nControl.Status", .offset = 0x44, .digits = 4, .dialog = DialogId::PowerManagementControlStatus,
     .commitMask = kLowHalf.Mask(), .maxChars = kWholeDwordChars, .clearedByOneAsShown = kPmeStatusBit},
    {.label = "Hot Swap ID", .offset = 0x48, .part = kByte0, .digits = 2},
    {.label = "Hot Swap\nNext Item Pointer", .offset = 0x48, .part = kByte1, .digits = 2},
    {.label = "HS Control/Status", .offset = 0x48, .part = kByte2, .digits = 2, .dialog = DialogId::HotSwapControlStatus,
     .clearedByOne = kHotSwapStatusBits},
    {.label = "VPD ID", .offset = 0x4C, .part = kByte0, .digits = 2},
    {.label = "Next_Cap Pointer", .offset = 0x4C, .part = kByte1, .digits = 2},
    // The upper half shown; a commit writes the address bits below the VPD flag.
    {.label = "VPD Address", .offset = 0x4C, .part = kHighHalf, .digits = 4, .commitMask = kVpdAddressBits},
    {.label = "VPD Data", .offset = 0x50},
}};
// Join places the 12 capability rows after the header rows.
constexpr auto kPciRows = Join(BridgePciHeader(kShortHeaderLabels), kCapabilityRows);

constexpr auto kRunTimeRows = BridgeRunTimeRows(DialogId::InterruptControlStatus6273, DialogId::EepromPciUserIo6273);
// 0x48 + 0x30 stops at 0x77, just short of mailboxes 0 and 1, which the first step reads.
constexpr std::array<LoadStep, 2> kRunTimeLoads{{{LoadCall::RegisterReadAll, 0x78, 0x08}, {LoadCall::RegisterReadAll, 0x48, 0x30}}};

// On while the channel's upper address is 0: the channel addresses 32 bits only.
constexpr std::array<BitControl, 1> DualAddressIndicator(std::string_view label) {
    // Width 32 with onWhileZero tests the whole dword: 0x00000000 shows checked, while 0x00000001
    // shows unchecked.
    return {{{.label = label, .kind = ControlKind::Check, .width = 32, .indicator = true, .onWhileZero = true}}};
}
constexpr auto kDma0Only32Bit = DualAddressIndicator("32-bit DMA Channel 0 addr. access");
constexpr auto kDma1Only32Bit = DualAddressIndicator("32-bit DMA Channel 1 addr. access");
// The dual address registers at 0xB4 and 0xB8 already sit inside the 0x80–0xBF span of
// kBridgeDmaLoad, so the DMA group needs no extra load step.
constexpr std::array<RegisterRow, 2> kDualAddressRows{{
    {.label = "DMA 0 PCI Dual Address", .offset = 0xB4, .controls = kDma0Only32Bit},
    {.label = "DMA 1 PCI Dual Address", .offset = 0xB8, .controls = kDma1Only32Bit},
}};
// The DMA group's rows are the 13 shared rows followed by these two.
constexpr auto kDmaRows = Join(BridgeDmaRows(DialogId::ChannelMode6273), kDualAddressRows);

constexpr std::string_view kWritingFailed = "Writing to QIV Register failed";

}  // namespace

// The local and DMA groups add kBridgeSerialDelta, the configuration group adds
// kCapabilitySerialDelta, and the run-time group sets no delta. All four use SerialInSerialMode
// labels.
const RegisterGroup k6273Local{
    .viewNumber = 9, .chip = Chip6273, .caption = "Local Configuration Registers",
    .protocol = EditProtocol::WriteThrough, .space = RegisterSpace::Local, .loads = kLocalLoads, .rows = kLocalRows,
    .labelRule = LabelRule::SerialInSerialMode, .serialDelta = kBridgeSerialDelta,
    .messages = {.partWriteFailed = "Register write failed", .okReadFailed = ""},
};
// The configuration group is the only 6273 group that sets a read-failure message and a
// dialog-write message.
const RegisterGroup k6273Pci{
    .viewNumber = 10, .chip = Chip6273, .caption = "PCI Registers",
    .protocol = EditProtocol::WriteThrough, .space = RegisterSpace::PciConfig, .loads = kPciConfigLoad, .rows = kPciRows,
    .labelRule = LabelRule::SerialInSerialMode, .serialDelta = kCapabilitySerialDelta,
    .messages = {.commitFailed = "ERROR: Unable to write to register.", .partWriteFailed = "ERROR: Unable to write to register.",
                 .okReadFailed = "Register Read Error", .dialogWriteFailed = "PCI Configuration Register Write Failed"},
};
// The run-time group sets only a commit message and no serial delta.
const RegisterGroup k6273RunTime{
    .viewNumber = 11, .chip = Chip6273, .caption = "Run Time Registers",
    .protocol = EditProtocol::WriteThrough, .space = RegisterSpace::Local, .loads = kRunTimeLoads, .rows = kRunTimeRows,
    .labelRule = LabelRule::SerialInSerialMode,
    .messages = {.commitFailed = kWritingFailed},
};
const RegisterGroup k6273Dma{
    .viewNumber = 12, .chip = Chip6273, .caption = "DMA Registers",
    .protocol = EditProtocol::WriteThrough, .space = RegisterSpace::Local, .loads = kBridgeDmaLoad, .rows = kDmaRows,
    .labelRule = LabelRule::SerialInSerialMode, .serialDelta = kBridgeSerialDelta,
    .messages = {.commitFailed = kWritingFailed, .partWriteFailed = kWritingFailed},
};

}  // namespace maps
