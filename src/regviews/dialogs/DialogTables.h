/*
 * Declares the shared dialog layouts so the catalog can take their addresses while each family
 * file defines its own. Also brings in the field types and Join for those data files. Every name
 * declared here needs exactly one definition and a slot in the catalog's table.
 */
#pragma once
// The dialog layouts, defined in one data file per family of dialogs.

#include "regviews/BitFields.h"
#include "regviews/TableJoin.h"

namespace dialogs {

// How these declarations are split across lines has no effect on lookup order; only the catalog's
// table sets that order.
extern const DialogLayout kModeArbitration6271, kModeArbitration6273, kEndianDescriptor, kLocalMiscControl,
    kRegion0Descriptor, kRegion1Descriptor, kDmPciRemap6271, kDmPciRemap6273, kDmConfigIo;
extern const DialogLayout kDeviceInitialization, kLocalBusControl, kLocalBusTimers, kLocalDmaArbitration,
    kBigLittleEndianQ620, kPciBusControl, kPciRemapDmToPci, kLocalSpace1Range, kLocalSpace2Range;
extern const DialogLayout kLocalSpace0Range, kLocalSpace3Range, kSpaceDescriptor0, kSpaceDescriptor1, kSpaceDescriptor2,
    kSpaceDescriptor3, kExpansionRomDescriptor;
extern const DialogLayout kInterruptControlStatus6271, kInterruptControlStatus6273, kEepromPciUserIo6271,
    kEepromPciUserIo6273, kPciInterruptStatus, kPciInterruptEnable, kLocalInterruptStatus, kLocalInterruptEnable,
    kInterruptControlStatus6275, kPciTargetResponse, kGeneralPurposeIo, kHiddenRegister1, kHiddenRegister2;
extern const DialogLayout kPowerManagementCapabilities, kPowerManagementControlStatus, kHotSwapControlStatus,
    kPowerManagementDataScale, kPowerConsumed, kPowerDissipated, kBaseAddressQ620Bar1, kBaseAddressQ620Bar2,
    kBaseAddress6275Bar0, kBaseAddress6275Bar2, kBaseAddress6275Bar3, kBaseAddress6275Bar4, kBaseAddress6275Bar5;
extern const DialogLayout kChannelMode6271, kChannelMode6273, kDescriptorPointer, kDmaChannelThresholds, kCh0Threshold,
    kCh1Threshold, kDmaModeQ620, kDmaChannel2Mode, kUnitStatusControl, kQueueStatusControl;
extern const DialogLayout kBusRegionDescriptor, kWriteTiming, kReadTiming, kDramControl, kDramInitialization, kDramTiming;

}  // namespace dialogs
