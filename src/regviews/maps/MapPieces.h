#pragma once
// Controls and rows several chips' maps share, written once.

#include <array>

#include "regviews/RegisterMap.h"
#include "regviews/TableJoin.h"

namespace maps {

constexpr uint8_t kIoBit = 0;

inline constexpr std::array<Choice, 2> kMapInto{{{"PCI Memory Space", 0}, {"PCI/IO Space", 1}}};
inline constexpr std::array<Choice, 3> kEncode{{
    {"in 32 bit PCI Space", 0}, {"below 1MB PCI Space", 1}, {"in 64 bit PCI Space", 2}}};

// "Local0 Range" and "Local1 Range" of the 6271 and 6273.
inline constexpr std::array<BitControl, 4> kLocalRangeControls{{
    {"Map into", ControlKind::Combo, 0, 1, kMapInto},
    {"Encode", ControlKind::Combo, 1, 2, kEncode, 1, SizeRule::Range, kIoBit},
    {"Prefetchable", ControlKind::Check, 3, 1, {}, 1, SizeRule::Range, kIoBit},
    {"Size in byte:", ControlKind::SizeText, 0, 32, {}, 1, SizeRule::Range},
}};
inline constexpr std::array<BitControl, 1> kDirectSlaveEnabled{{{"Direct Slave Enabled", ControlKind::Check, 0}}};
inline constexpr std::array<BitControl, 1> kRomSize{{
    {"Rom Size in byte:", ControlKind::SizeText, 0, 32, {}, 1, SizeRule::RomRange}}};
inline constexpr std::array<BitControl, 3> kRomRemapControls{{
    {"Delay", ControlKind::Digits, 0, 4, {}, 1},
    {"BREQ Enable", ControlKind::Check, 4},
    {"BREQ Timer-Resolution", ControlKind::Check, 5},
}};
inline constexpr std::array<BitControl, 1> kDirectMasterSize{{
    {"Size in byte:", ControlKind::SizeText, 0, 32, {}, 1, SizeRule::DirectMasterRange}}};

// PCI configuration decode controls.
inline constexpr std::array<Choice, 3> kBarLocation{{{"32", 0}, {"1 MB", 1}, {"64", 2}}};
inline constexpr std::array<BitControl, 3> kBarDecode{{
    {"I/O", ControlKind::Check, 0, 1, {}, 1, SizeRule::Range, -1, true},
    {"", ControlKind::Radio, 1, 2, kBarLocation, 1, SizeRule::Range, -1, true},
    {"Prefetchable", ControlKind::Check, 3, 1, {}, 1, SizeRule::Range, -1, true},
}};
inline constexpr std::array<BitControl, 1> kBist{{{"BIST", ControlKind::Check, 6, 1, {}, 1, SizeRule::Range, -1, true}}};
inline constexpr std::array<BitControl, 1> kAddressDecodeEnable{{{"Address Decode Enable", ControlKind::Check, 0}}};
inline constexpr std::array<BitControl, 1> kIoCheck{{{"I/O", ControlKind::Check, 0}}};

// Status bits of PCI capabilities that writing 1 clears: the hot-swap
// insertion and removal reports (bits 7:6 of the control/status byte, at
// byte 2 of its dword) and the power-management PME status.
constexpr uint32_t kHotSwapStatusBits = 0x00C00000;
constexpr uint32_t kPmeStatusBit = 0x00008000;
// The error reports of the standard status register (04h bits 31:27 and 24):
// parity errors, system error, target and master aborts. Committing the
// command field writes their dword too, so they must not go out as read.
constexpr uint32_t kPciStatusErrorBits = 0xF9000000;

// A check box over bit 0 named after what it enables.
constexpr std::array<BitControl, 1> EnableCheck(std::string_view label) { return {{{label, ControlKind::Check, 0}}}; }

// Labels of the standard header that differ between the chips.
struct PciHeaderLabels {
    std::string_view latency;
    std::string_view bist;
    std::string_view cardBus;
};
constexpr PciHeaderLabels k6271HeaderLabels{"Latency Timer", "Build-In Self Test", "CardBus CIS Pointer"};
constexpr PciHeaderLabels kShortHeaderLabels{"Latency", "Build-In ST", "CardBus CIS Ptr"};

// The standard header 00h to 3Fh of the 6271 and 6273: eight-bit and
// sixteen-bit parts of the configuration dwords, labels fixed in every mode.
constexpr std::array<RegisterRow, 24> BridgePciHeader(const PciHeaderLabels& l) {
    constexpr uint32_t fixed = kSameLabelInSerial;
    return {{
        {"Vendor ID", 0x00, kLowHalf, 4, false, DialogId::None, {}, fixed},
        {"Device ID", 0x00, kHighHalf, 4, false, DialogId::None, {}, fixed},
        {"Command", 0x04, kLowHalf, 4, false, DialogId::None, {}, fixed},
        {.label = "Status", .offset = 0x04, .part = kHighHalf, .digits = 4, .serialLabel = fixed,
         .clearedByOneAsShown = kPciStatusErrorBits},
        {"Revision ID", 0x08, kByte0, 2, false, DialogId::None, {}, fixed},
        {"Class Code", 0x08, kUpper24, 6, false, DialogId::None, {}, fixed},
        {"Cache Line Size", 0x0C, kByte0, 2, false, DialogId::None, {}, fixed},
        {l.latency, 0x0C, kByte1, 2, false, DialogId::None, {}, fixed},
        {"Header Type", 0x0C, kByte2, 2, false, DialogId::None, {}, fixed},
        {l.bist, 0x0C, kByte3, 2, true, DialogId::None, kBist, fixed},
        {"Base Address 0", 0x10, {}, 8, false, DialogId::None, kBarDecode, fixed},
        {"Base Address 1", 0x14, {}, 8, false, DialogId::None, kBarDecode, fixed},
        {"Base Address 2", 0x18, {}, 8, false, DialogId::None, kBarDecode, fixed},
        {"Base Address 3", 0x1C, {}, 8, false, DialogId::None, kBarDecode, fixed},
        {"Base Address 4", 0x20, {}, 8, true, DialogId::None, kBarDecode, fixed},
        {"Base Address 5", 0x24, {}, 8, true, DialogId::None, kBarDecode, fixed},
        {l.cardBus, 0x28, {}, 8, true, DialogId::None, {}, fixed},
        {"Sub Vendor ID", 0x2C, kLowHalf, 4, false, DialogId::None, {}, fixed},
        {"SubSystem ID", 0x2C, kHighHalf, 4, false, DialogId::None, {}, fixed},
        {"Expansion ROM", 0x30, {}, 8, false, DialogId::None, kAddressDecodeEnable, fixed},
        {"Interrupt Line", 0x3C, kByte0, 2, false, DialogId::None, {}, fixed},
        {"Interrupt Pin", 0x3C, kByte1, 2, false, DialogId::None, {}, fixed},
        {"Minimum Grant", 0x3C, kByte2, 2, false, DialogId::None, {}, fixed},
        {"Max Latency", 0x3C, kByte3, 2, false, DialogId::None, {}, fixed},
    }};
}

inline constexpr std::array<LoadStep, 1> kPciConfigLoad{{{LoadCall::PciConfigReadAll}}};

}  // namespace maps
