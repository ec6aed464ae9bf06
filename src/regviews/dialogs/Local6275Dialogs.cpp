// Detail dialogs of the 6275 local configuration registers: the range
// registers of spaces 0 to 3 (spaces 1 and 2 share the Q620's layouts) and
// one bus region descriptor layout under five titles. They never write:
// the view puts their value into the register's field.

#include <array>

#include "regviews/dialogs/AddressRangeFields.h"
#include "regviews/dialogs/DialogTables.h"

namespace dialogs {
namespace {

constexpr FieldKind C = FieldKind::Check;
constexpr FieldKind R = FieldKind::Radio;

constexpr auto kLocalSpace0Fields = AddressRangeFields("Local Space 0 Range");
constexpr auto kLocalSpace3Fields = AddressRangeFields("Local Space 3 Range");

// Wait states and strobe timings are shown in lower case without leading zeros.
constexpr BitField Count(std::string_view label, uint8_t lsb, uint8_t width) {
    return {.label = label, .kind = FieldKind::Hex, .lsb = lsb, .width = width, .lowerCase = true};
}
constexpr std::array<Choice, 4> kPrefetchCount{{
    {"Do not prefetch", 0}, {"Prefetch 4 Lwords", 1}, {"Prefetch 8 Lwords", 2}, {"Prefetch 16 Lwords", 3}}};
constexpr std::array<Choice, 3> kLocalBusWidth{{{"8 bit", 0}, {"16 bit", 1}, {"32 bit", 2}}};
constexpr std::array<BitField, 16> kSpaceDescriptorFields{{
    {"Burst Enable", C, 0},
    {"READY Input Enable", C, 1},
    {"BTERM Input Enable", C, 2},
    {"Prefetch Count", R, 3, 2, kPrefetchCount},
    {"Prefetch Counter Enable", C, 5},
    Count("NRAD Wait States", 6, 5),
    Count("NRDD Wait States", 11, 2),
    Count("NXDA Wait States", 13, 2),
    Count("NWAD Wait States", 15, 5),
    Count("NWDD Wait States", 20, 2),
    {"Local Bus Width", R, 22, 2, kLocalBusWidth},
    {"Byte Ordering", C, 24},
    {"Big Endian Byte Lane Mode", C, 25},
    Count("Read Strobe Delay", 26, 2),
    Count("Write Strobe Delay", 28, 2),
    Count("Write Cycle Hold", 30, 2),
}};

}  // namespace

const DialogLayout kLocalSpace0Range{DialogId::LocalSpace0Range, "Local Space 0 Range Register", kLocalSpace0Fields};
const DialogLayout kLocalSpace3Range{DialogId::LocalSpace3Range, "Local Space 3 Range Register", kLocalSpace3Fields};
const DialogLayout kSpaceDescriptor0{DialogId::SpaceDescriptor0, "Local Space 0 Bus Region Descriptor", kSpaceDescriptorFields};
const DialogLayout kSpaceDescriptor1{DialogId::SpaceDescriptor1, "Local Space 1 Bus Region Descriptor", kSpaceDescriptorFields};
const DialogLayout kSpaceDescriptor2{DialogId::SpaceDescriptor2, "Local Space 2 Bus Region Descriptor", kSpaceDescriptorFields};
const DialogLayout kSpaceDescriptor3{DialogId::SpaceDescriptor3, "Local Space 3 Bus Region Descriptor", kSpaceDescriptorFields};
const DialogLayout kExpansionRomDescriptor{DialogId::ExpansionRomDescriptor, "Expansion ROM Bus Region Descriptor",
                                           kSpaceDescriptorFields};

}  // namespace dialogs
