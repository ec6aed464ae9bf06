// The 6275's register groups. Its labels never change with the mode.

#include "regviews/hooks/PowerData.h"
#include "regviews/maps/ChipMaps.h"
#include "regviews/maps/DeferredPciHeader.h"

namespace maps {
namespace {

// --- PCI configuration ------------------------------------------------------

constexpr DeferredHeaderVariant kHeader{
    .bist = "Built-In ST",
    .capabilityPointer = "Next Capability Pointer",
    .headerBytesReadOnly = true,
    .bars = {{{.dialog = DialogId::BaseAddress6275Bar0},
              {.controls = kIoCheck},
              {.dialog = DialogId::BaseAddress6275Bar2},
              {.dialog = DialogId::BaseAddress6275Bar3},
              {.dialog = DialogId::BaseAddress6275Bar4},
              {.dialog = DialogId::BaseAddress6275Bar5}}},
};
// The same capability block as the 6273's, minus the capability pointer row, which the shared
// header already carries at 0x34. Here the PM control/status row shows the dword without a commit
// mask or a digit limit, and the VPD address row has no commit mask.
constexpr std::array<RegisterRow, 11> kCapabilityRows{{
    {.label = "Power Mgmt\nCapability ID", .offset = 0x40, .part = kByte0, .digits = 2},
    {.label = "Power Mgmt\nNext Item Ptr", .offset = 0x40, .part = kByte1, .digits = 2},
    {.label = "Power Mgmt\nCapabilities", .offset = 0x40, .part = kHighHalf, .digits = 4, .dialog = DialogId::PowerManagementCapabilities},
    {.label = "Power Mgmt\nControl.Status", .offset = 0x44, .dialog = DialogId::PowerManagementControlStatus,
     .clearedByOne = kPmeStatusBit},
    {.label = "Hot Swap ID", .offset = 0x48, .part = kByte0, .digits = 2},
    {.label = "Hot Swap Next\nCap Pointer", .offset = 0x48, .part = kByte1, .digits = 2},
    {.label = "HS Control/Status", .offset = 0x48, .part = kByte2, .digits = 2, .dialog = DialogId::HotSwapControlStatus,
     .clearedByOne = kHotSwapStatusBits},
    {.label = "VPD ID", .offset = 0x4C, .part = kByte0, .digits = 2},
    {.label = "Next Cap\nPointer", .offset = 0x4C, .part = kByte1, .digits = 2},
    {.label = "VPD Address", .offset = 0x4C, .part = kHighHalf, .digits = 4},
    {.label = "VPD Data", .offset = 0x50},
}};
// Header rows come from kHeader, where base address 1 gets the I/O check controls instead of a
// dialog and latency and header type are read-only. The 11 capability rows follow.
constexpr auto kPciRows = Join(DeferredPciHeader(kHeader), kCapabilityRows);

// --- local configuration: five address spaces of three registers -----------

struct SpaceRegisters {
    // Section shared by the three rows a space produces.
    std::string_view section;
    // Offsets of the space's range, remap and descriptor registers, each 0x14 apart. For example,
    // Space 1 is at 0x04, 0x18 and 0x2C.
    uint32_t range, remap, descriptor;
    // For the Expansion ROM the range dialog is DialogId::None.
    DialogId rangeDialog, descriptorDialog;
    // Controls for the remap row; empty for the Expansion ROM.
    std::span<const BitControl> enable;
};
constexpr std::array<RegisterRow, 3> SpaceRows(const SpaceRegisters& s) {
    return {{
        {.label = "Range", .offset = s.range, .dialog = s.rangeDialog, .section = s.section},
        {.label = "Remap", .offset = s.remap, .controls = s.enable, .section = s.section},
        {.label = "Descriptor", .offset = s.descriptor, .dialog = s.descriptorDialog, .section = s.section},
    }};
}
constexpr auto kS0Enable = EnableCheck("S0 Enable");
constexpr auto kS1Enable = EnableCheck("S1 Enable");
constexpr auto kS2Enable = EnableCheck("S2 Enable");
constexpr auto kS3Enable = EnableCheck("S3 Enable");
// The nested Join gives 15 rows in space order, not offset order. Space 0's rows at 0x00, 0x14 and
// 0x28 come first, then Space 1's at 0x04, 0x18 and 0x2C, and the Expansion ROM's at 0x10, 0x24
// and 0x38 last.
constexpr auto kLocalRows = Join(
    Join(Join(SpaceRows({"Space 0", 0x00, 0x14, 0x28, DialogId::LocalSpace0Range, DialogId::SpaceDescriptor0, kS0Enable}),
              SpaceRows({"Space 1", 0x04, 0x18, 0x2C, DialogId::LocalSpace1Range, DialogId::SpaceDescriptor1, kS1Enable})),
         Join(SpaceRows({"Space 2", 0x08, 0x1C, 0x30, DialogId::LocalSpace2Range, DialogId::SpaceDescriptor2, kS2Enable}),
              SpaceRows({"Space 3", 0x0C, 0x20, 0x34, DialogId::LocalSpace3Range, DialogId::SpaceDescriptor3, kS3Enable}))),
    SpaceRows({"Expansion ROM", 0x10, 0x24, 0x38, DialogId::None, DialogId::ExpansionRomDescriptor, {}}));
// 0x00 + 0x3C reads 0x00–0x3B, ending with the Expansion ROM descriptor at 0x38. Chip select 0
// starts right after, at 0x3C.
constexpr std::array<LoadStep, 1> kLocalLoads{{{LoadCall::RegisterReadAll, 0x00, 0x3C}}};

// --- chip select ------------------------------------------------------------

constexpr auto kCs0Enable = EnableCheck("CS0 Enable");
constexpr auto kCs1Enable = EnableCheck("CS1 Enable");
constexpr auto kCs2Enable = EnableCheck("CS2 Enable");
constexpr auto kCs3Enable = EnableCheck("CS3 Enable");
// Chip select registers follow the space block, four bytes apart from 0x3C to 0x48.
constexpr std::array<RegisterRow, 4> kChipSelectRows{{
    {.label = "Chip Select 0", .offset = 0x3C, .controls = kCs0Enable},
    {.label = "Chip Select 1", .offset = 0x40, .controls = kCs1Enable},
    {.label = "Chip Select 2", .offset = 0x44, .controls = kCs2Enable},
    {.label = "Chip Select 3", .offset = 0x48, .controls = kCs3Enable},
}};
// 0x3C + 0x10 reads 0x3C–0x4B, the four chip-select dwords. The run-time rows begin at 0x4C.
constexpr std::array<LoadStep, 1> kChipSelectLoads{{{LoadCall::RegisterReadAll, 0x3C, 0x10}}};

// --- run time ---------------------------------------------------------------

// The two hidden registers are assembled from the power-management
// register of configuration space and only labelled 70h and 74h.
constexpr std::array<RegisterRow, 5> kRunTimeRows{{
    {.label = "Interrupt Control/Status\n\rSerial EEPOM Write-Protected", .offset = 0x4C, .dialog = DialogId::InterruptControlStatus6275},
    {.label = "PCI Target Response", .offset = 0x50, .dialog = DialogId::PciTargetResponse},
    {.label = "General Purpose I/O Control", .offset = 0x54, .dialog = DialogId::GeneralPurposeIo},
    {.label = "Hidden 1 Power Management Data Select", .offset = 0x70, .readOnly = true, .dialog = DialogId::HiddenRegister1,
     .derive = hooks::HiddenPowerData},
    {.label = "Hidden 2 Power Management Data Scale", .offset = 0x74, .readOnly = true, .dialog = DialogId::HiddenRegister2,
     .derive = hooks::HiddenPowerScale},
}};
// The local step reads 0x4C–0x57. The second step reads the configuration dword at 0x44, from
// which the two derive hooks build rows 0x70 and 0x74; no local read covers those offsets.
constexpr std::array<LoadStep, 2> kRunTimeLoads{{{LoadCall::RegisterReadAll, 0x4C, 0x0C}, {LoadCall::PciConfigRead, hooks::kPowerManagementCsr}}};

// Shared apply-failure message of the chip-select and runtime groups.
constexpr std::string_view kRegistersWriteError = "Qiv Registers Write Error!";

}  // namespace

// All four 6275 groups use EditProtocol::Deferred and set no labelRule or serialDelta. Each
// carries OK-write, apply and refresh failure messages instead of the commit messages the
// write-through groups use.
const RegisterGroup k6275Pci{
    .viewNumber = 25, .chip = Chip6275, .caption = "PCI Configuration Registers",
    .protocol = EditProtocol::Deferred, .space = RegisterSpace::PciConfig, .loads = kPciConfigLoad, .rows = kPciRows,
    .messages = {.okWriteFailed = "Qiv Register Write Error!", .applyFailed = "Qiv Register Write Error!",
                 .refreshFailed = "ERROR: Qiv PCR Read Error!"},
};
const RegisterGroup k6275Local{
    .viewNumber = 28, .chip = Chip6275, .caption = "Local Configuration Registers",
    .protocol = EditProtocol::Deferred, .space = RegisterSpace::Local, .loads = kLocalLoads, .rows = kLocalRows,
    .messages = {.okWriteFailed = "LCR Register Write Error!", .applyFailed = "Qiv Local Configuration Registers Write Error!",
                 .refreshFailed = "ERROR: Qiv LCR Read Error!"},
};
const RegisterGroup k6275ChipSelect{
    .viewNumber = 29, .chip = Chip6275, .caption = "Chip Select Registers",
    .protocol = EditProtocol::Deferred, .space = RegisterSpace::Local, .loads = kChipSelectLoads, .rows = kChipSelectRows,
    .messages = {.okWriteFailed = "CSR Register Write Error!", .applyFailed = kRegistersWriteError,
                 .refreshFailed = "ERROR: Qiv CSR Read Error!"},
};
// The runtime group's space is Local, but its second load step reads configuration space for the
// derived rows.
const RegisterGroup k6275RunTime{
    .viewNumber = 30, .chip = Chip6275, .caption = "Runtime Registers",
    .protocol = EditProtocol::Deferred, .space = RegisterSpace::Local, .loads = kRunTimeLoads, .rows = kRunTimeRows,
    .messages = {.okWriteFailed = "RTR Register Write Error!", .applyFailed = kRegistersWriteError,
                 .refreshFailed = "ERROR: Qiv RTR Read Error!"},
};

}  // namespace maps
