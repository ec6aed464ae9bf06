#pragma once
// The address range dialog's layout: one dialog for space ranges and PCI
// base addresses, titled by its caller, with its own text next to the address.

#include <array>

#include "regviews/BitFields.h"

namespace dialogs {

inline constexpr std::array<Choice, 3> kAddressLocation{{
    {"in 32-bit PCI Space", 0}, {"below 1 MB in PCI Address Space", 1}, {"in 64 bit PCI Address Space", 2}}};
constexpr uint8_t kAddressLsb = 4;
constexpr uint8_t kAddressDigits = 7;

constexpr std::array<BitField, 4> AddressRangeFields(std::string_view addressText) {
    return {{
        {.label = "Memory Space Indicator", .kind = FieldKind::Check, .lsb = 0, .group = "Address Location"},
        {.label = "", .kind = FieldKind::Radio, .lsb = 1, .width = 2, .choices = kAddressLocation, .group = "Address Location"},
        {.label = "Prefetchable", .kind = FieldKind::Check, .lsb = 3, .group = "Address Location"},
        {.label = addressText, .kind = FieldKind::Hex, .lsb = kAddressLsb, .width = 32 - kAddressLsb, .digits = kAddressDigits},
    }};
}

}  // namespace dialogs
