// The Q620's register groups. Its labels stay the same in serial mode,
// except in the PCI configuration view.

#include "regviews/hooks/DmaStatus.h"
#include "regviews/hooks/QueueSize.h"
#include "regviews/maps/ChipMaps.h"
#include "regviews/maps/DeferredPciHeader.h"

namespace maps {
namespace {

// --- PCI configuration ------------------------------------------------------

constexpr DeferredHeaderVariant kHeader{
    .bist = "Build-In ST",
    .capabilityPointer = "New Capability Pointer",
    .headerBytesReadOnly = false,
    .bars = {{{},
              {.dialog = DialogId::BaseAddressQ620Bar1},
              {.dialog = DialogId::BaseAddressQ620Bar2},
              {.readOnly = true},
              {.readOnly = true},
              {.readOnly = true}}},
};
// The capability chain from 40h: power management at 40h to 50h, hot swap at 54h, then vital
// product data at 58h to 5Ch. Rows without a part cover their whole dword. A newline in a label
// breaks it over two lines. The power-management status mask is bit 15 of the 44h dword, while the
// hot-swap mask lands on byte 2 of 54h, the byte this row shows.
constexpr std::array<RegisterRow, 14> kCapabilityRows{{
    {.label = "Power Mgmt\nCapability ID", .offset = 0x40, .part = kByte0, .digits = 2},
    {.label = "Power Mgmt\nNext Item Ptr", .offset = 0x40, .part = kByte1, .digits = 2},
    {.label = "Power Mgmt\nCapabilities", .offset = 0x40, .part = kHighHalf, .digits = 4, .dialog = DialogId::PowerManagementCapabilities},
    {.label = "Power Mgmt\nControl.Status", .offset = 0x44, .dialog = DialogId::PowerManagementControlStatus,
     .clearedByOne = kPmeStatusBit},
    {.label = "Power Mgmt\nDataScale Value", .offset = 0x48, .dialog = DialogId::PowerManagementDataScale},
    {.label = "Power\nComsumed", .offset = 0x4C, .dialog = DialogId::PowerConsumed},
    {.label = "Power\nDissipated", .offset = 0x50, .dialog = DialogId::PowerDissipated},
    {.label = "Hot Swap ID", .offset = 0x54, .part = kByte0, .digits = 2},
    {.label = "Hot Swap Next\nCap Pointer", .offset = 0x54, .part = kByte1, .digits = 2},
    {.label = "HS Control/Status", .offset = 0x54, .part = kByte2, .digits = 2, .dialog = DialogId::HotSwapControlStatus,
     .clearedByOne = kHotSwapStatusBits},
    {.label = "VPD ID", .offset = 0x58, .part = kByte0, .digits = 2},
    {.label = "Next Cap\nPointer", .offset = 0x58, .part = kByte1, .digits = 2},
    {.label = "VPD Address", .offset = 0x58, .part = kHighHalf, .digits = 4},
    {.label = "VPD Data", .offset = 0x5C},
}};
// Rows appear in this order: the deferred header built from kHeader, then the capability rows. In
// that header, BAR 0 keeps the defaults, BARs 1 and 2 open the Q620 dialogs, and BARs 3 to 5 are
// read-only.
constexpr auto kPciRows = Join(DeferredPciHeader(kHeader), kCapabilityRows);
// kQ620Pci passes this as its serialDelta, together with LabelRule::SerialInSerialMode. It is the
// only Q620 group that sets either.
constexpr uint32_t kPciSerialDelta = 0x300;  // the configuration space's place on the local bus

// --- local configuration ----------------------------------------------------

constexpr std::array<BitControl, 1> kTimeoutEnable{{{"Timeout Enable", ControlKind::Check, 15}}};
// Both checks sit on bit 0 of the Remap rows at ACh and B4h, not on the Range rows, which open
// dialogs instead.
constexpr auto kSpace1Enable = EnableCheck("Space 1 Enable");
constexpr auto kSpace2Enable = EnableCheck("Space 2 Enable");
// Offsets 9Ch and B8h to BCh have no row. Rows with neither a dialog nor controls, such as Space0
// and the expansion ROM pair, show only their value.
constexpr std::array<RegisterRow, 25> kLocalRows{{
    {.label = "Device Initialization", .offset = 0x80, .dialog = DialogId::DeviceInitialization},
    {.label = "Local Bus Control", .offset = 0x84, .dialog = DialogId::LocalBusControl},
    {.label = "Local Bus Timeout", .offset = 0x88, .controls = kTimeoutEnable},
    {.label = "Local Timers", .offset = 0x8C, .dialog = DialogId::LocalBusTimers},
    {.label = "Local / DMA Arbitration", .offset = 0x90, .dialog = DialogId::LocalDmaArbitration},
    {.label = "Big / Little Endian", .offset = 0x94, .dialog = DialogId::BigLittleEndianQ620},
    {.label = "PCI Bus Control", .offset = 0x98, .dialog = DialogId::PciBusControl},
    {.label = "Local Space0 Range", .offset = 0xA0},
    {.label = "Local Space0 Remap", .offset = 0xA4},
    {.label = "Local Space1 Range", .offset = 0xA8, .dialog = DialogId::LocalSpace1Range},
    {.label = "Local Space1 Remap", .offset = 0xAC, .controls = kSpace1Enable},
    {.label = "Local Space2 Range", .offset = 0xB0, .dialog = DialogId::LocalSpace2Range},
    {.label = "Local Space2 Remap", .offset = 0xB4, .controls = kSpace2Enable},
    {.label = "Expansion Rom Range", .offset = 0xC0},
    {.label = "Expansion Rom Remap", .offset = 0xC4},
    {.label = "DM->PCI Range", .offset = 0xC8},
    {.label = "DM->PCI Local Base Address", .offset = 0xCC},
    {.label = "PCI Base for DM->PCI\n(Lower 32 Bits)", .offset = 0xD0, .dialog = DialogId::PciRemapDmToPci},
    {.label = "PCI Base (Remap) for DM->PCI (Upper 32 Bits)", .offset = 0xD4},
    {.label = "Local Base Addr. for\nDM->PCI IO/CFG", .offset = 0xD8},
    {.label = "PCI Configuration Address for\nDM->PCI IO/CFG", .offset = 0xDC, .dialog = DialogId::DmConfigIo},
    {.label = "QIV Configuration Reg Base", .offset = 0xE0},
    {.label = "Serial Port Unit Base Address", .offset = 0xE4},
    {.label = "QIV Hardcoded\nConfiguration ID", .offset = 0xE8},
    {.label = "QIV Hardcoded Revision ID", .offset = 0xEC},
}};
// Each step gives a start and a byte length matching the rows. 80h plus 1Ch reads the seven dwords
// 80h to 98h, A0h plus 18h reads six up to B4h, and C0h plus 30h reads twelve up to ECh. That
// makes 25 dwords, one per row, and skips the gaps.
constexpr std::array<LoadStep, 3> kLocalLoads{{
    {LoadCall::RegisterReadAll, 0x80, 0x1C}, {LoadCall::RegisterReadAll, 0xA0, 0x18}, {LoadCall::RegisterReadAll, 0xC0, 0x30}}};

// --- memory controller ------------------------------------------------------

// One chip-select group: five registers from its base.
struct ChipSelectLabels {
    // The heading shared by a group's five rows, followed by the five row labels in register
    // order.
    std::string_view section, descriptor, writeTiming, readTiming, base, range;
    // The enable check for the base address row. ChipSelectRows stores it in that row's controls,
    // so it must refer to an array with static storage, like the kLcs*Enable arrays.
    const std::array<BitControl, 1>& enable;
};
// Five dwords, the size of one group. LCS0 starts at 100h, LCS1 at 114h, LCS2 at 128h and LCS3 at
// 13Ch. LCS3 ends at 14Ch, just before the DRAM rows at 150h.
constexpr uint32_t kChipSelectStride = 0x14;
// Rows sit at base, base+4, base+8, base+Ch and base+10h. Every group uses the same three dialog
// ids, so each dialog's title is set to the row's own label; that title is what tells LCS0's Write
// Timing from LCS2's.
constexpr std::array<RegisterRow, 5> ChipSelectRows(uint32_t base, const ChipSelectLabels& l) {
    return {{
        {.label = l.descriptor, .offset = base, .dialog = DialogId::BusRegionDescriptor, .section = l.section,
         .dialogTitle = l.descriptor},
        {.label = l.writeTiming, .offset = base + 0x4, .dialog = DialogId::WriteTiming, .section = l.section,
         .dialogTitle = l.writeTiming},
        {.label = l.readTiming, .offset = base + 0x8, .dialog = DialogId::ReadTiming, .section = l.section,
         .dialogTitle = l.readTiming},
        {.label = l.base, .offset = base + 0xC, .controls = l.enable, .section = l.section},
        {.label = l.range, .offset = base + 0x10, .section = l.section},
    }};
}
// One enable check per chip select, plus one for DRAM. Each must exist before the ChipSelectRows
// call that refers to it.
constexpr auto kLcs0Enable = EnableCheck("LCS0# Enable");
constexpr auto kLcs1Enable = EnableCheck("LCS1# Enable");
constexpr auto kLcs2Enable = EnableCheck("LCS2# Enable");
constexpr auto kLcs3Enable = EnableCheck("LCS3# Enable");
constexpr auto kDramEnable = EnableCheck("DRAM Enable");
constexpr uint32_t kLcsBase = 0x100;
// LCS0: rows at 100h, 104h, 108h, 10Ch and 110h.
constexpr auto kLcs0 = ChipSelectRows(kLcsBase, {"LCS0# Registers", "LCS0# Bus Region Descriptor", "LCS0# Write Timing",
                                                 "LCS0# Read Timing", "LCS0# Base Address", "LCS0# Range", kLcs0Enable});
// LCS1: 114h through 124h.
constexpr auto kLcs1 = ChipSelectRows(kLcsBase + kChipSelectStride, {"LCS1# Registers", "LCS1# Bus Region Descriptor", "LCS1# Write Timing",
                                                 "LCS1# Read Timing", "LCS1# Base Address", "LCS1# Range", kLcs1Enable});
// LCS2: 128h through 138h.
constexpr auto kLcs2 = ChipSelectRows(kLcsBase + 2 * kChipSelectStride, {"LCS2# Registers", "LCS2# Bus Region Descriptor", "LCS2# Write Timing",
                                                 "LCS2# Read Timing", "LCS2# Base Address", "LCS2# Range", kLcs2Enable});
// LCS3: 13Ch through 14Ch.
constexpr auto kLcs3 = ChipSelectRows(kLcsBase + 3 * kChipSelectStride, {"LCS3# Registers", "LCS3# Bus Region Descriptor", "LCS3# Write Timing",
                                                 "LCS3# Read Timing", "LCS3# Base Address", "LCS3# Range", kLcs3Enable});
// Heading of the six DRAM rows. The default descriptor at 168h is given no section.
constexpr std::string_view kDram = "Dram Control Registers";
// DRAM rows run from 150h through 168h. The descriptor rows reuse BusRegionDescriptor, with their
// own titles.
constexpr std::array<RegisterRow, 7> kDramRows{{
    {.label = "DRAM Bus Region Descriptor", .offset = 0x150, .dialog = DialogId::BusRegionDescriptor, .section = kDram,
     .dialogTitle = "DRAM Bus Region Descriptor"},
    {.label = "DRAM Control", .offset = 0x154, .dialog = DialogId::DramControl, .section = kDram},
    {.label = "DRAM Initialization", .offset = 0x158, .dialog = DialogId::DramInitialization, .section = kDram},
    {.label = "DRAM Timing Parameters", .offset = 0x15C, .dialog = DialogId::DramTiming, .section = kDram},
    {.label = "DRAM Base Address", .offset = 0x160, .controls = kDramEnable, .section = kDram},
    {.label = "DRAM Range", .offset = 0x164, .section = kDram},
    {.label = "Default Bus Region Descriptor", .offset = 0x168, .dialog = DialogId::BusRegionDescriptor,
     .dialogTitle = "Default Bus Region Descriptor"},
}};
// Row order: LCS0 to LCS3, then DRAM. That is 4 × 5 + 7 = 27 rows.
constexpr auto kMemoryControllerRows = Join(Join(Join(kLcs0, kLcs1), Join(kLcs2, kLcs3)), kDramRows);
// A single read covers the whole contiguous block: 100h plus 6Ch bytes is 27 dwords, ending at
// 168h.
constexpr std::array<LoadStep, 1> kMemoryControllerLoads{{{LoadCall::RegisterReadAll, 0x100, 0x6C}}};

// --- run time ---------------------------------------------------------------

constexpr std::array<RegisterRow, 15> kRunTimeRows{{
    {.label = "Mailbox Register 0", .offset = 0x180},
    {.label = "Mailbox Register 1", .offset = 0x184},
    {.label = "Mailbox Register 2", .offset = 0x188},
    {.label = "Mailbox Register 3", .offset = 0x18C},
    {.label = "Mailbox Register 4", .offset = 0x190},
    {.label = "Mailbox Register 5", .offset = 0x194},
    {.label = "Mailbox Register 6", .offset = 0x198},
    {.label = "Mailbox Register 7", .offset = 0x19C},
    {.label = "PCI to LOC Doorbell Reg", .offset = 0x1A0},
    {.label = "LOC to PCI Doorbell Reg", .offset = 0x1A4},
    {.label = "PCI Interrupt Status Reg", .offset = 0x1B0, .dialog = DialogId::PciInterruptStatus},
    {.label = "PCI Interrupt Enable Reg", .offset = 0x1B4, .dialog = DialogId::PciInterruptEnable},
    {.label = "Local Interrupt Status Reg", .offset = 0x1B8, .dialog = DialogId::LocalInterruptStatus},
    {.label = "Local Interrupt Enable Reg", .offset = 0x1BC, .dialog = DialogId::LocalInterruptEnable},
    {.label = "PCI Abort Address", .offset = 0x1C0},
}};
// 180h plus 28h reads the ten mailbox and doorbell dwords up to 1A4h. 1B0h plus 14h reads the five
// dwords 1B0h to 1C0h. The gap at 1A8h to 1ACh is never read.
constexpr std::array<LoadStep, 2> kRunTimeLoads{{{LoadCall::RegisterReadAll, 0x180, 0x28}, {LoadCall::RegisterReadAll, 0x1B0, 0x14}}};

// --- DMA --------------------------------------------------------------------

constexpr uint32_t kChannelStride = 0x20;
// The mask of the start bit, taken from the status hook's constant. Every command/status row gets
// it as its commandBits.
constexpr uint32_t kStartCommand = 1u << hooks::kDmaStartBit;

// A channel's command/status register is decoded, not shown: its enable
// waits for the write back; the buttons write it at once.
constexpr std::array<BitControl, 5> ChannelControls(std::string_view enable) {
    // All bit positions come from the hooks constants, so this table and the status hook name the
    // same bits. Only Start sets writesSectionFirst, only Abort names the enable bit in
    // alsoClears, and only Done is an indicator.
    return {{
        {.label = enable, .kind = ControlKind::Check, .lsb = hooks::kDmaEnableBit},
        {.label = "DMA Done/Ready", .kind = ControlKind::Check, .lsb = hooks::kDmaDoneBit, .indicator = true},
        {.label = "Start", .kind = ControlKind::Button, .lsb = hooks::kDmaStartBit, .writesSectionFirst = true},
        {.label = "Abort", .kind = ControlKind::Button, .lsb = hooks::kDmaAbortBit, .alsoClears = hooks::kDmaEnableBit},
        {.label = "Clear Interrupt", .kind = ControlKind::Button, .lsb = hooks::kDmaClearInterruptBit},
    }};
}
// One set per channel; only the enable label differs. Channel 2 gets the same five controls.
constexpr auto kChannel0Controls = ChannelControls("Channel 0 Enable");
constexpr auto kChannel1Controls = ChannelControls("Channel 1 Enable");
constexpr auto kChannel2Controls = ChannelControls("Channel 2 Enable");
// Channels 0 and 1 reach this through DmaChannelRows; channel 2 calls it directly. Every
// command/status row therefore has noField set and the same commandBits.
constexpr RegisterRow CommandStatusRow(std::string_view label, uint32_t offset, std::string_view section,
                                       std::span<const BitControl> controls) {
    return {.label = label, .offset = offset, .controls = controls, .section = section, .noField = true,
            .commandBits = kStartCommand};
}

// Eight dwords from base through base+1Ch, exactly kChannelStride, so channel 1 at 220h follows
// channel 0 with no gap. The mode dialog is shared by both; the threshold dialog is passed in per
// channel.
constexpr std::array<RegisterRow, 8> DmaChannelRows(uint32_t base, std::string_view section, std::string_view commandStatus,
                                                    std::span<const BitControl> controls, DialogId threshold) {
    return {{
        {.label = "Mode", .offset = base, .dialog = DialogId::DmaModeQ620, .section = section},
        CommandStatusRow(commandStatus, base + 0x04, section, controls),
        {.label = "Transfer Count", .offset = base + 0x08, .section = section},
        {.label = "PCI Address (Lower 32 Bits)", .offset = base + 0x0C, .section = section},
        {.label = "Local Address", .offset = base + 0x10, .section = section},
        {.label = "Descriptor Pointer", .offset = base + 0x14, .dialog = DialogId::DescriptorPointer, .section = section},
        {.label = "PCI Address (Upper 32 Bits)", .offset = base + 0x18, .section = section},
        {.label = "Threshold Register", .offset = base + 0x1C, .dialog = threshold, .section = section},
    }};
}
// Channel 0 starts here. Channel 2 starts at 240h, which is kDmaBase + 2 × kChannelStride.
constexpr uint32_t kDmaBase = 0x200;
// Channel 2 has a shorter layout than channels 0 and 1: five dwords from 240h to 250h, its own
// mode dialog, and no descriptor or threshold. Its rows are therefore written out here rather than
// built by DmaChannelRows.
constexpr std::array<RegisterRow, 5> kChannel2Rows{{
    {.label = "Mode", .offset = 0x240, .dialog = DialogId::DmaChannel2Mode, .section = "Channel 2"},
    CommandStatusRow("Command/Status(244)", 0x244, "Channel 2", kChannel2Controls),
    {.label = "Transfer Byte Count", .offset = 0x248, .section = "Channel 2"},
    {.label = "Source Address", .offset = 0x24C, .section = "Channel 2"},
    {.label = "Destination Address", .offset = 0x250, .section = "Channel 2"},
}};
// Row order: channel 0 (200h to 21Ch), channel 1 (220h to 23Ch), then channel 2 (240h to 250h).
// That is 8 + 8 + 5 = 21 rows.
constexpr auto kDmaRows =
    Join(Join(DmaChannelRows(kDmaBase, "Channel 0", "Command/Status(204h)", kChannel0Controls, DialogId::Ch0Threshold),
              DmaChannelRows(kDmaBase + kChannelStride, "Channel 1", "Command/Status(224h)", kChannel1Controls,
                             DialogId::Ch1Threshold)),
         kChannel2Rows);
// The channels are contiguous, so one read covers them all: 54h bytes is 21 dwords, 200h through
// 250h.
constexpr std::array<LoadStep, 1> kDmaLoads{{{LoadCall::RegisterReadAll, kDmaBase, 0x54}}};

// --- messaging queue --------------------------------------------------------

constexpr std::array<BitControl, 2> kQueueConfigurationControls{{
    {.label = "Queue Enable", .kind = ControlKind::Check, .lsb = 0},
    {.label = "Queue Size", .kind = ControlKind::Text, .describe = hooks::Q620QueueSizeText},
}};
// The status check on bit 3 carries the same trailing flag as kBist and kBarDecode. Its row at 30h
// is also marked readOnly.
constexpr std::array<BitControl, 1> kQueueInterruptActive{{{"Queue Interrupt Active (Status)", ControlKind::Check, 3, 1, {}, 1, SizeRule::Range, -1, true}}};
// The mask sits in the same bit position, bit 3, in the register at 34h.
constexpr std::array<BitControl, 1> kMaskQueueInterrupt{{{"Mask Queue Interrupt", ControlKind::Check, 3}}};
// Offsets here start at 00h, unlike the other local groups; the loads in kQueueLoads use the same
// numbering. The queue size control has no bit position; its text comes from
// hooks::Q620QueueSizeText.
constexpr std::array<RegisterRow, 15> kQueueRows{{
    {.label = "Messaging Queue Configuration Register", .offset = 0x00, .controls = kQueueConfigurationControls},
    {.label = "Queue Base Address Register", .offset = 0x04},
    {.label = "Inbound Free Head Pointer Register", .offset = 0x08},
    {.label = "Inbound Free Tail Pointer Register", .offset = 0x0C},
    {.label = "Inbound Post Head Pointer Register", .offset = 0x10},
    {.label = "Inbound Post Tail Pointer Register", .offset = 0x14},
    {.label = "Outbound Free Head Pointer Register", .offset = 0x18},
    {.label = "Outbound Free Tail Pointer Register", .offset = 0x1C},
    {.label = "Outbound Post Head Pointer Register", .offset = 0x20},
    {.label = "Outbound Post Tail Pointer Register", .offset = 0x24},
    {.label = "Queue Status/Control Register", .offset = 0x28, .dialog = DialogId::QueueStatusControl},
    {.label = "Outbound Post Queue Interrupt Status", .offset = 0x30, .readOnly = true, .controls = kQueueInterruptActive},
    {.label = "Outbound Post Queue Interrupt Mask", .offset = 0x34, .controls = kMaskQueueInterrupt},
    {.label = "Host Outbound Index Register", .offset = 0x50},
    {.label = "IOP Outbound Index Register", .offset = 0x54},
}};
// 00h plus 2Ch reads the eleven dwords 00h to 28h, 30h plus 08h reads 30h and 34h, and 50h plus
// 08h reads 50h and 54h. That gives 15 dwords, one per row. 2Ch and 38h to 4Ch are skipped.
constexpr std::array<LoadStep, 3> kQueueLoads{{
    {LoadCall::RegisterReadAll, 0x00, 0x2C}, {LoadCall::RegisterReadAll, 0x30, 0x08}, {LoadCall::RegisterReadAll, 0x50, 0x08}}};

// --- CPU --------------------------------------------------------------------

// In the order the board's monitor program numbers them.
constexpr std::array<std::string_view, 70> kCpuRegisterNames{
    "R0",    "R1",   "R2",    "R3",     "R4",   "R5",   "R6",   "R7",   "R8",    "R9",    "R10",   "R11",
    "R12",   "R13",  "R14",   "R15",    "R16",  "R17",  "R18",  "R19",  "R20",   "R21",   "R22",   "R23",
    "R24",   "R25",  "R26",   "R27",    "R28",  "R29",  "R30",  "R31",  "MSR",   "CR",    "CDBCR", "CTR",
    "DAC",   "DBCR", "DBSR",  "DCCR",   "DCWR", "DEAR", "ESR",  "EVPR", "IAC",   "ICCR",  "ICDBDR", "LR",
    "PID",   "PIT",  "PVR",   "SGR",    "SKR",  "SLER", "SPRG0", "SPRG1", "SPRG2", "SPRG3", "SRR0", "SRR1",
    "SRR2",  "SRR3", "TBHI",  "TBHU",   "TBLO", "TBLU", "TCR",  "TSR",  "XER",   "ZPR",
};
// Names 0 to 31 (R0 to R31) go in the general purpose section. The remaining 38, from MSR on, go
// in the special purpose section.
constexpr uint32_t kGeneralPurposeRegisters = 32;
// A row's offset is its index in kCpuRegisterNames, not an address. For example, MSR at index 32
// gets offset 32. The 70 rows must match the name count and the count in kCpuLoads.
constexpr std::array<RegisterRow, 70> CpuRows() {
    // The array is value-initialised, and the loop then replaces every element.
    std::array<RegisterRow, 70> rows{};
    for (uint32_t index = 0; index < rows.size(); ++index)
        rows[index] = {.label = kCpuRegisterNames[index], .offset = index,
                       .section = index < kGeneralPurposeRegisters ? "General Purpose Registers" : "Special Purpose Registers"};
    return rows;
}
// Built at compile time, like the other tables.
constexpr auto kCpuRows = CpuRows();
// Reads register indices 0 through 69, the same range as the row offsets.
constexpr std::array<LoadStep, 1> kCpuLoads{{{LoadCall::CpuRegisterRead, 0, 70}}};

// Used for both write failures of the queue and PCI groups.
constexpr std::string_view kRegisterWriteError = "Qiv Register Write Error!";

}  // namespace

// The Q620 groups take view numbers 17 to 23. All use the deferred protocol; all but PCI and CPU
// use the local space.
const RegisterGroup kQ620RunTime{
    .viewNumber = 17, .chip = ChipQ620, .caption = "Run Time Registers",
    .protocol = EditProtocol::Deferred, .space = RegisterSpace::Local, .loads = kRunTimeLoads, .rows = kRunTimeRows,
    .messages = {.okWriteFailed = "Qiv Run Time Register Write Error!",
                 .applyFailed = "ERROR: Unable to write to Register Read Error!", .refreshFailed = "ERROR: Qiv RTR Read Error!"},
};
// The messaging queue group, whose rows use the 00h-based offsets.
const RegisterGroup kQ620Queue{
    .viewNumber = 18, .chip = ChipQ620, .caption = "Messaging Queue Registers",
    .protocol = EditProtocol::Deferred, .space = RegisterSpace::Local, .loads = kQueueLoads, .rows = kQueueRows,
    .messages = {.okWriteFailed = kRegisterWriteError, .applyFailed = kRegisterWriteError, .refreshFailed = "ERROR: Qiv MQR Read Error!"},
};
// Memory controller group: its 27 rows are filled by the single 100h read.
const RegisterGroup kQ620MemoryController{
    .viewNumber = 19, .chip = ChipQ620, .caption = "Memory Controller Registers",
    .protocol = EditProtocol::Deferred, .space = RegisterSpace::Local, .loads = kMemoryControllerLoads,
    .rows = kMemoryControllerRows,
    .messages = {.okWriteFailed = "Qiv MCR Register Write Error!", .applyFailed = "Qiv MCR Register Write Error!",
                 .refreshFailed = "ERROR: Qiv MCR Read Error!"},
};
// Only this group and the CPU group set registerWriteFailed. Only this one sets
// sectionWriteFailed, whose %u takes a channel number. It sets no refreshFailed text.
const RegisterGroup kQ620Dma{
    .viewNumber = 20, .chip = ChipQ620, .caption = "DMA Registers",
    .protocol = EditProtocol::Deferred, .space = RegisterSpace::Local, .loads = kDmaLoads, .rows = kDmaRows,
    .messages = {.okWriteFailed = "Qiv DMA Register Read Error!", .applyFailed = "Qiv DMA Register Read Error!",
                 .registerWriteFailed = "Writing to QIV Register failed",
                 .sectionWriteFailed = "Writing to DMA Channel %u Registers failed"},
};
// Local configuration group, loaded in three pieces so the unmapped gaps are skipped.
const RegisterGroup kQ620Local{
    .viewNumber = 21, .chip = ChipQ620, .caption = "Local Configuration Registers",
    .protocol = EditProtocol::Deferred, .space = RegisterSpace::Local, .loads = kLocalLoads, .rows = kLocalRows,
    .messages = {.okWriteFailed = "Qiv Local Configuration Registers Write Error!",
                 .applyFailed = "Qiv Local Configuration Register Read Error!", .refreshFailed = "ERROR: Qiv LCR Read Error!"},
};
// The only group in the PCI configuration space. Its labels follow the serial rule, offset by
// kPciSerialDelta.
const RegisterGroup kQ620Pci{
    .viewNumber = 22, .chip = ChipQ620, .caption = "PCI Configuration Registers",
    .protocol = EditProtocol::Deferred, .space = RegisterSpace::PciConfig, .loads = kPciConfigLoad, .rows = kPciRows,
    .labelRule = LabelRule::SerialInSerialMode, .serialDelta = kPciSerialDelta,
    .messages = {.okWriteFailed = kRegisterWriteError, .applyFailed = kRegisterWriteError, .refreshFailed = "ERROR: Qiv PCR Read Error!"},
};
// hasRefresh is off, and no refreshFailed text is given. askOnClose is off, and writeWarning puts
// a question before CPU writes.
const RegisterGroup kQ620Cpu{
    .viewNumber = 23, .chip = ChipQ620, .caption = "Q620 CPU Registers",
    .protocol = EditProtocol::Deferred, .space = RegisterSpace::Cpu, .loads = kCpuLoads, .rows = kCpuRows,
    .messages = {.okWriteFailed = "Write to Q620 CPU failed!", .applyFailed = "Q620 CPU Write Error!",
                 .registerWriteFailed = "Write to Q620 CPU Register FAILED"},
    .hasRefresh = false,
    .askOnClose = false,
    .writeWarning = {"Warning: It is dangerous to modify Q620 CPU registers!\n\nDo you want to continue?"},
};

}  // namespace maps
