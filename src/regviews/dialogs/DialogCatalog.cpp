#include <algorithm>
#include <array>

#include "regviews/dialogs/DialogTables.h"

namespace {

constexpr std::array<const DialogLayout*, 18> kLayouts{
    &dialogs::kModeArbitration6271, &dialogs::kModeArbitration6273, &dialogs::kEndianDescriptor,
    &dialogs::kLocalMiscControl,    &dialogs::kRegion0Descriptor,   &dialogs::kRegion1Descriptor,
    &dialogs::kDmPciRemap6271,      &dialogs::kDmPciRemap6273,      &dialogs::kDmConfigIo,
    &dialogs::kDeviceInitialization, &dialogs::kLocalBusControl,    &dialogs::kLocalBusTimers,
    &dialogs::kLocalDmaArbitration, &dialogs::kBigLittleEndianQ620, &dialogs::kPciBusControl,
    &dialogs::kPciRemapDmToPci,     &dialogs::kLocalSpace1Range,    &dialogs::kLocalSpace2Range,
};

}  // namespace

std::span<const DialogLayout* const> DialogLayouts() { return kLayouts; }

const DialogLayout* FindDialogLayout(DialogId id) {
    const auto found = std::find_if(kLayouts.begin(), kLayouts.end(), [id](const DialogLayout* layout) { return layout->id == id; });
    return found == kLayouts.end() ? nullptr : *found;
}
