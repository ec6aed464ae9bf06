// Detail dialogs of the PCI configuration views: the power-management,
// hot-swap and power data capabilities, and the base-address dialogs, which
// are the address range dialog titled after their base address.

#include <array>

#include "regviews/dialogs/AddressRangeFields.h"
#include "regviews/dialogs/DialogTables.h"

namespace dialogs {
namespace {

constexpr FieldKind C = FieldKind::Check;
constexpr FieldKind H = FieldKind::Hex;
constexpr FieldKind I = FieldKind::Indicator;
constexpr FieldKind R = FieldKind::Radio;

// Declared value widths passed to layouts as valueBits: the capability dialog's fields stay within
// bits 14:0 and the hot-swap dialog's within bits 7:1, so both fit inside their 16 and 8 bits.
constexpr uint8_t kCapabilityBits = 16;
constexpr uint8_t kHotSwapBits = 8;
// Shared group caption: the four PME# checkboxes at bits 14:11 are gathered under it, D0 at bit 11
// up to D3 at bit 14.
constexpr std::string_view kPmeFrom = "PME# asserted from :";

// Version occupies bits 2:0, so its largest value is 7 and one character holds any entry; bits 8:6
// and bit 15 have no field here.
constexpr std::array<BitField, 10> kPowerManagementCapabilitiesFields{{
    {.label = "Version:", .kind = H, .lsb = 0, .width = 3, .maxChars = 1,
     .rangeMessage = "You've entered an incorrect value, please enter the value again!"},
    {"Require the PCI clock for PME#", C, 3},
    {"Auxiliary Power Source", I, 4},
    {"Requires Special Initialization", C, 5},
    {"Supports D1 power state", C, 9},
    {"Supports D2 power state", C, 10},
    {.label = "D0", .kind = C, .lsb = 11, .group = kPmeFrom},
    {.label = "D1", .kind = C, .lsb = 12, .group = kPmeFrom},
    {.label = "D2", .kind = C, .lsb = 13, .group = kPmeFrom},
    {.label = "D3", .kind = C, .lsb = 14, .group = kPmeFrom},
}};

// Choice values 0 to 3 cover every value of the 2-bit power state field, and each label's binary
// prefix repeats its value, e.g. D2 is value 2, shown as (10).
constexpr std::array<Choice, 4> kPowerStates{{{"(00) D0", 0}, {"(01) D1", 1}, {"(10) D2", 2}, {"(11) D3hot", 3}}};
// Data_Scale values likewise run 0 to 3 over bits 14:13, e.g. value 2 is shown as (2) 0.01x.
constexpr std::array<Choice, 4> kDataScales{{{"(0) Unknown", 0}, {"(1) 0.1x", 1}, {"(2) 0.01x", 2}, {"(3) 0.001x", 3}}};
// "PM Data" holds a whole byte, so it takes two characters.
constexpr std::array<BitField, 6> kPowerManagementControlStatusFields{{
    {"Power State:", R, 0, 2, kPowerStates},
    {"Enable PME# to be asserted", C, 8},
    {.label = "Data_Select (HEX)", .kind = H, .lsb = 9, .width = 4},
    {.label = "Data_Scale:", .kind = R, .lsb = 13, .width = 2, .choices = kDataScales, .choiceOnlyInSerial = true},
    {"PME# Status", C, 15},
    {.label = "PM Data", .kind = H, .lsb = 24, .width = 8, .digits = 1},
}};

// Only bits 1, 3, 6 and 7 of the 8-bit hot-swap value get a checkbox; bits 0, 2, 4 and 5 have
// none.
constexpr std::array<BitField, 4> kHotSwapFields{{
    {"ENUM# Interrupt Mask", C, 1},
    {"LED Software On", C, 3},
    {"Report the ENUM# assertion for removal process", C, 6},
    {"Report the ENUM# assertion for insertion process", C, 7},
}};

constexpr uint8_t kScaleBits = 2;
// Eight 2-bit scales packed from bit 0 upward: Data_Scale n starts at n * 2, so Data_Scale 5
// covers bits 11:10 and the eight together fill bits 15:0.
constexpr std::array<BitField, 8> kDataScaleFields{{
    {"Data_Scale 0", H, 0 * kScaleBits, kScaleBits},  {"Data_Scale 1", H, 1 * kScaleBits, kScaleBits},
    {"Data_Scale 2", H, 2 * kScaleBits, kScaleBits},  {"Data_Scale 3", H, 3 * kScaleBits, kScaleBits},
    {"Data_Scale 4", H, 4 * kScaleBits, kScaleBits},  {"Data_Scale 5", H, 5 * kScaleBits, kScaleBits},
    {"Data_Scale 6", H, 6 * kScaleBits, kScaleBits},  {"Data_Scale 7", H, 7 * kScaleBits, kScaleBits},
}};

// One byte per power state, Dn in byte n.
constexpr std::array<BitField, 4> PowerBytes(std::array<std::string_view, 4> labels) {
    // Each byte field is 8 bits wide and shown with two digits, enough for its largest value FF.
    constexpr uint8_t kByteBits = 8;
    constexpr uint8_t kByteDigits = 2;
    std::array<BitField, 4> fields{};
    // Field n starts at n * 8, so the third label lands on bits 23:16 and the fourth on 31:24;
    // callers must pass labels in D0 to D3 order.
    for (uint8_t n = 0; n < fields.size(); ++n)
        fields[n] = {.label = labels[n], .kind = H, .lsb = static_cast<uint8_t>(n * kByteBits), .width = kByteBits, .digits = kByteDigits};
    return fields;
}
// Both power tables come from PowerBytes and differ only in their labels.
constexpr auto kPowerConsumedFields =
    PowerBytes({"D0 Power Consumed", "D1 Power Consumed", "D2 Power Consumed", "D3 Power Consumed"});
constexpr auto kPowerDissipatedFields =
    PowerBytes({"D0 Power Dissipated", "D1 Power Dissipated", "D2 Power Dissipated", "D3 Power Dissipated"});

// Each base-address dialog reuses the address range fields and differs only in the caption passed
// in; the Q620 BARs are named after local spaces 1 and 2.
constexpr auto kQ620Bar1Fields = AddressRangeFields("Local Space 1");
constexpr auto kQ620Bar2Fields = AddressRangeFields("Local Space 2");
constexpr auto k6275Bar0Fields = AddressRangeFields("Memory Accesses to Local Registers");
constexpr auto k6275Bar2Fields = AddressRangeFields("Local Address Space 0");
constexpr auto k6275Bar3Fields = AddressRangeFields("Local Address Space 1");
constexpr auto k6275Bar4Fields = AddressRangeFields("Local Address Space 2");
constexpr auto k6275Bar5Fields = AddressRangeFields("Local Address Space 3");

}  // namespace

// Only this layout and the hot-swap one set valueBits; the others leave it at its default.
const DialogLayout kPowerManagementCapabilities{.id = DialogId::PowerManagementCapabilities, .title = "Power Management Capabilities",
                                                .fields = kPowerManagementCapabilitiesFields, .valueBits = kCapabilityBits};
const DialogLayout kPowerManagementControlStatus{DialogId::PowerManagementControlStatus, "Power Management Control/Status Register",
                                                 kPowerManagementControlStatusFields};
const DialogLayout kHotSwapControlStatus{.id = DialogId::HotSwapControlStatus, .title = "HS_CSR Hot Swap Register Description",
                                         .fields = kHotSwapFields, .valueBits = kHotSwapBits};
const DialogLayout kPowerManagementDataScale{DialogId::PowerManagementDataScale, "Power Management Data_Scale Value", kDataScaleFields};
const DialogLayout kPowerConsumed{DialogId::PowerConsumed, "Power Consumed Values", kPowerConsumedFields};
const DialogLayout kPowerDissipated{DialogId::PowerDissipated, "Power Dissipated Values", kPowerDissipatedFields};
// The Q620 BAR2 and 6275 BAR2 layouts share the title PCI Base Address 2 but have their own ids
// and field captions.
const DialogLayout kBaseAddressQ620Bar1{DialogId::BaseAddressQ620Bar1, "PCI Base Address 1", kQ620Bar1Fields};
const DialogLayout kBaseAddressQ620Bar2{DialogId::BaseAddressQ620Bar2, "PCI Base Address 2", kQ620Bar2Fields};
const DialogLayout kBaseAddress6275Bar0{DialogId::BaseAddress6275Bar0, "PCI Base Address 0", k6275Bar0Fields};
const DialogLayout kBaseAddress6275Bar2{DialogId::BaseAddress6275Bar2, "PCI Base Address 2", k6275Bar2Fields};
const DialogLayout kBaseAddress6275Bar3{DialogId::BaseAddress6275Bar3, "PCI Base Address 3", k6275Bar3Fields};
const DialogLayout kBaseAddress6275Bar4{DialogId::BaseAddress6275Bar4, "PCI Base Address 4", k6275Bar4Fields};
const DialogLayout kBaseAddress6275Bar5{DialogId::BaseAddress6275Bar5, "PCI Base Address 5", k6275Bar5Fields};

}  // namespace dialogs
