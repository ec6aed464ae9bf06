#include <algorithm>
#include <array>

#include "regviews/dialogs/DialogTables.h"

namespace {

constexpr std::array<const DialogLayout*, 38> kLayouts{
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
};

}  // namespace

std::span<const DialogLayout* const> DialogLayouts() { return kLayouts; }

const DialogLayout* FindDialogLayout(DialogId id) {
    const auto found = std::find_if(kLayouts.begin(), kLayouts.end(), [id](const DialogLayout* layout) { return layout->id == id; });
    return found == kLayouts.end() ? nullptr : *found;
}
