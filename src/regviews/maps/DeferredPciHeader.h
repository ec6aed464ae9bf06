/*
 * Builds the 25-row standard configuration header from a DeferredHeaderVariant. Each chip supplies
 * only the BIST and capability-pointer labels, whether latency and header type are editable, and
 * one BaseAddressVariant per base address register. Shared dwords are split into rows by part; for
 * example, 0x0C becomes four byte rows. The BIST and CardBus pointer rows are read-only whatever
 * the variant says.
 */
#pragma once
// The configuration header the Q620 and 6275 views share; each chip names
// what differs: labels, shown-only fields and what each base address offers.

#include <array>

#include "regviews/maps/MapPieces.h"

namespace maps {

// A default entry gives a plain editable row with no dialog and no controls.
struct BaseAddressVariant {
    DialogId dialog = DialogId::None;
    std::span<const BitControl> controls = {};
    bool readOnly = false;
};

struct DeferredHeaderVariant {
    std::string_view bist;
    std::string_view capabilityPointer;
    bool headerBytesReadOnly;  // latency, header type and CardBus pointer shown only
    std::array<BaseAddressVariant, 6> bars;
};

// The bar lambda copies the nth variant entry into its base-address row, so bars[0] goes to 0x10
// and bars[5] to 0x24, four bytes apart.
constexpr std::array<RegisterRow, 25> DeferredPciHeader(const DeferredHeaderVariant& v) {
    const auto bar = [&v](std::string_view label, uint32_t offset, size_t n) {
        return RegisterRow{.label = label, .offset = offset, .readOnly = v.bars[n].readOnly, .dialog = v.bars[n].dialog,
                           .controls = v.bars[n].controls};
    };
    return {{
        {.label = "Vendor ID", .offset = 0x00, .part = kLowHalf, .digits = 4},
        {.label = "Device ID", .offset = 0x00, .part = kHighHalf, .digits = 4},
        {.label = "Command", .offset = 0x04, .part = kLowHalf, .digits = 4},
        {.label = "Status", .offset = 0x04, .part = kHighHalf, .digits = 4},
        {.label = "Revision ID", .offset = 0x08, .part = kByte0, .digits = 2},
        {.label = "Class Code", .offset = 0x08, .part = kUpper24, .digits = 6},
        {.label = "Cache Line Size", .offset = 0x0C, .part = kByte0, .digits = 2},
        {.label = "Latency", .offset = 0x0C, .part = kByte1, .digits = 2, .readOnly = v.headerBytesReadOnly},
        {.label = "Header Type", .offset = 0x0C, .part = kByte2, .digits = 2, .readOnly = v.headerBytesReadOnly},
        {.label = v.bist, .offset = 0x0C, .part = kByte3, .digits = 2, .readOnly = true, .controls = kBist},
        bar("Base Address 0", 0x10, 0),
        bar("Base Address 1", 0x14, 1),
        bar("Base Address 2", 0x18, 2),
        bar("Base Address 3", 0x1C, 3),
        bar("Base Address 4", 0x20, 4),
        bar("Base Address 5", 0x24, 5),
        {.label = "CardBus CIS Ptr", .offset = 0x28, .readOnly = true},
        {.label = "Sub Vendor ID", .offset = 0x2C, .part = kLowHalf, .digits = 4},
        {.label = "SubSystem ID", .offset = 0x2C, .part = kHighHalf, .digits = 4},
        {.label = "Expansion ROM", .offset = 0x30, .controls = kAddressDecodeEnable},
        {.label = v.capabilityPointer, .offset = 0x34},
        {.label = "Interrupt Line", .offset = 0x3C, .part = kByte0, .digits = 2},
        {.label = "Interrupt Pin", .offset = 0x3C, .part = kByte1, .digits = 2},
        {.label = "Minimum Grant", .offset = 0x3C, .part = kByte2, .digits = 2},
        {.label = "Max Latency", .offset = 0x3C, .part = kByte3, .digits = 2},
    }};
}

}  // namespace maps
