#pragma once
// The bit-field layout of a detail dialog: which bits of a register each
// control shows and how. One generic model (BitFieldModel) and one generic
// dialog read these tables; a new dialog is a new layout.

#include <cstdint>
#include <span>
#include <string_view>

// Every detail dialog a register row can open. A row names its dialog here
// even before the dialog's layout exists; the view offers a Details button
// only for the dialogs that have one.
enum class DialogId : uint8_t {
    None,
    // local configuration, 6271 and 6273
    ModeArbitration6271,
    ModeArbitration6273,
    EndianDescriptor,
    LocalMiscControl,
    Region0Descriptor,
    Region1Descriptor,
    DmPciRemap6271,
    DmPciRemap6273,
    DmConfigIo,
    // local configuration, Q620
    DeviceInitialization,
    LocalBusControl,
    LocalBusTimers,
    LocalDmaArbitration,
    BigLittleEndianQ620,
    PciBusControl,
    PciRemapDmToPci,
    LocalSpace1Range,
    LocalSpace2Range,
    // local configuration, 6275
    LocalSpace0Range,
    LocalSpace3Range,
    SpaceDescriptor0,
    SpaceDescriptor1,
    SpaceDescriptor2,
    SpaceDescriptor3,
    ExpansionRomDescriptor,
    // run time
    InterruptControlStatus6271,
    InterruptControlStatus6273,
    EepromPciUserIo6271,
    EepromPciUserIo6273,
    PciInterruptStatus,
    PciInterruptEnable,
    LocalInterruptStatus,
    LocalInterruptEnable,
    InterruptControlStatus6275,
    PciTargetResponse,
    GeneralPurposeIo,
    HiddenRegister1,
    HiddenRegister2,
    // DMA and messaging queue
    ChannelMode6271,
    ChannelMode6273,
    DescriptorPointer,
    DmaChannelThresholds,
    DmaModeQ620,
    DmaChannel2Mode,
    Ch0Threshold,
    Ch1Threshold,
    UnitStatusControl,
    QueueStatusControl,
    // Q620 memory controller
    BusRegionDescriptor,
    WriteTiming,
    ReadTiming,
    DramControl,
    DramInitialization,
    DramTiming,
    // PCI configuration
    BaseAddressQ620Bar1,
    BaseAddressQ620Bar2,
    BaseAddress6275Bar0,
    BaseAddress6275Bar2,
    BaseAddress6275Bar3,
    BaseAddress6275Bar4,
    BaseAddress6275Bar5,
    PowerManagementCapabilities,
    PowerManagementControlStatus,
    PowerManagementDataScale,
    PowerConsumed,
    PowerDissipated,
    HotSwapControlStatus,
    Count,
};

enum class FieldKind : uint8_t {
    Check,                 // a check box the user may change
    InvertedCheck,         // checked while the bit is 0
    Indicator,             // shows a status bit; a click gives it back its state
    IndicatorUnlessSerial, // an indicator except in serial mode
    IndicatorInWriteMode,  // an indicator while the dialog writes the register itself
    IndicatorInSerial,     // an indicator while the board is reached over the serial link
    InvertedIndicator,     // a status bit shown checked while it is 0
    Radio,                 // one button per code
    Hex,                   // a number entered in hexadecimal
    Shown,                 // a number shown in hexadecimal that cannot be edited
};

struct Choice {
    std::string_view label;
    uint32_t code;         // written when chosen
    uint32_t alsoShownFor = 0xFFFFFFFF;  // another code read as this choice
};

struct BitField {
    std::string_view label;
    FieldKind kind;
    uint8_t lsb;
    uint8_t width = 1;
    std::span<const Choice> choices = {};
    uint8_t digits = 1;      // shown with at least this many digits
    uint8_t maxChars = 0;    // entry limit, 0 for the width's digits
    uint8_t entryShift = 0;  // the entry is the field's value shifted left by this (a byte offset of dwords)
    // A second, higher piece of the same number (a field split over two bit ranges).
    uint8_t highLsb = 0;
    uint8_t highWidth = 0;
    std::string_view rangeMessage = {};  // shown when an entry exceeds the field
    std::string_view group = {};         // group box the control stands in
    bool lowerCase = false;              // digits shown in lower case
    // Only this many low bits are shown (0 for all); the entry still
    // replaces the whole field.
    uint8_t shownWidth = 0;
    bool choiceOnlyInSerial = false;     // a radio group the user may change only in serial mode
};

struct DialogLayout {
    DialogId id;
    std::string_view title;
    std::span<const BitField> fields;
    uint8_t valueBits = 32;                 // the dialog edits the low bits of the value only
    bool hexMessage = true;                 // a bad digit field shows the non-hex message
    std::string_view writeFailMessage = {}; // write mode: shown when the write fails
    bool closesOnWriteFail = false;
    bool displayOnly = false;  // shows its fields and closes with "Close"; gives nothing back
    bool writesInDeferredViews = false;     // writes the register itself even where views only take values
    std::string_view nonHexMessage = {};    // instead of the common non-hex complaint
};

// The layouts that exist; nullptr for a dialog not laid out yet.
const DialogLayout* FindDialogLayout(DialogId id);
std::span<const DialogLayout* const> DialogLayouts();

constexpr uint32_t FieldMask(uint8_t lsb, uint8_t width) {
    return (width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u)) << lsb;
}
