/*
 * Gathers every dialog layout from the per-family data files into one fixed table and answers
 * lookups against it. The array holds exactly 67 pointers, one for each entry listed below, so a
 * new layout needs both a raised count and a slot here. FindDialogLayout finds nothing that is not
 * in this list. DialogLayouts returns the table in this order, and lookups scan it from the front.
 */
#include <algorithm>
#include <array>

#include "regviews/dialogs/DialogTables.h"

namespace {

// The order here is the order DialogLayouts returns. The group captions only mark where each
// family starts and have no effect on lookup.
constexpr std::array<const DialogLayout*, 67> kLayouts{
    &dialogs::kModeArbitration6271, &dialogs::kModeArbitration6273, &dialogs::kEndianDescriptor,
    &dialogs::kLocalMiscControl,    &dialogs::kRegion0Descriptor,   &dialogs::kRegion1Descriptor,
    &dialogs::kDmPciRemap6271,      &dialogs::kDmPciRemap6273,      &dialogs::kDmConfigIo,
    &dialogs::kDeviceInitialization, &dialogs::kLocalBusControl,    &dialogs::kLocalBusTimers,
    &dialogs::kLocalDmaArbitration, &dialogs::kBigLittleEndianQ620, &dialogs::kPciBusControl,
    &dialogs::kPciRemapDmToPci,     &dialogs::kLocalSpace1Range,    &dialogs::kLocalSpace2Range,
    &dialogs::kLocalSpace0Range,    &dialogs::kLocalSpace3Range,    &dialogs::kSpaceDescriptor0,
    &dialogs::kSpaceDescriptor1,    &dialogs::kSpaceDescriptor2,    &dialogs::kSpaceDescriptor3,
    &dialogs::kExpansionRomDescriptor,
    &dialogs::kInterruptControlStatus6271, &dialogs::kInterruptControlStatus6273,
    &dialogs::kEepromPciUserIo6271, &dialogs::kEepromPciUserIo6273,
    &dialogs::kPciInterruptStatus,  &dialogs::kPciInterruptEnable,
    &dialogs::kLocalInterruptStatus, &dialogs::kLocalInterruptEnable,
    &dialogs::kInterruptControlStatus6275, &dialogs::kPciTargetResponse, &dialogs::kGeneralPurposeIo,
    &dialogs::kHiddenRegister1,     &dialogs::kHiddenRegister2,
    // PCI configuration
    &dialogs::kPowerManagementCapabilities, &dialogs::kPowerManagementControlStatus, &dialogs::kHotSwapControlStatus,
    &dialogs::kPowerManagementDataScale, &dialogs::kPowerConsumed, &dialogs::kPowerDissipated,
    &dialogs::kBaseAddressQ620Bar1, &dialogs::kBaseAddressQ620Bar2, &dialogs::kBaseAddress6275Bar0,
    &dialogs::kBaseAddress6275Bar2, &dialogs::kBaseAddress6275Bar3, &dialogs::kBaseAddress6275Bar4,
    &dialogs::kBaseAddress6275Bar5,
    // DMA and messaging queue
    &dialogs::kChannelMode6271, &dialogs::kChannelMode6273, &dialogs::kDescriptorPointer, &dialogs::kDmaChannelThresholds,
    &dialogs::kCh0Threshold, &dialogs::kCh1Threshold, &dialogs::kDmaModeQ620, &dialogs::kDmaChannel2Mode,
    &dialogs::kUnitStatusControl, &dialogs::kQueueStatusControl,
    // Q620 memory controller
    &dialogs::kBusRegionDescriptor, &dialogs::kWriteTiming, &dialogs::kReadTiming, &dialogs::kDramControl,
    &dialogs::kDramInitialization, &dialogs::kDramTiming,
};

}  // namespace

// The span views the static table, so it stays valid for the whole run of the program. Callers can
// read the pointers but cannot replace them.
std::span<const DialogLayout* const> DialogLayouts() { return kLayouts; }

// Linear scan by id. If two layouts share an id, the first one in the table wins. An id with no
// layout gives nullptr, which callers must check before they dereference it.
const DialogLayout* FindDialogLayout(DialogId id) {
    const auto found = std::find_if(kLayouts.begin(), kLayouts.end(), [id](const DialogLayout* layout) { return layout->id == id; });
    return found == kLayouts.end() ? nullptr : *found;
}
