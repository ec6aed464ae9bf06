/*
 * Holds constexpr row tables for the 6271 and 6273 maps: fixed local-configuration rows, plus
 * functions that return the run-time and DMA rows with the chip's own dialog ids passed in.
 * BridgeChannelControls is built once per channel, each time with that channel's status-text
 * function. BridgeDmaRows then attaches the two control sets to two rows that split the one
 * command/status dword at 0xA8 into byte 0 and byte 1. The DMA load step and the serial delta are
 * shared by groups of both chips.
 */
#pragma once
// Rows the 6271 and 6273 share: their local configuration, run-time and DMA
// groups hold the same registers with a few labels and dialogs of their own.

#include <array>

#include "regviews/hooks/DmaStatus.h"
#include "regviews/maps/MapPieces.h"

namespace maps {

// Local0 and Local1 ranges are both marked ioRange and use the same range controls. Each remap row
// follows its range with the direct-slave enable.
constexpr RegisterRow kLocal0Range{.label = "Local0 Range", .offset = 0x00, .controls = kLocalRangeControls, .ioRange = true};
constexpr RegisterRow kLocal0Remap{.label = "Local0 Remap", .offset = 0x04, .controls = kDirectSlaveEnabled};
constexpr RegisterRow kExpRomRange{.label = "Exp. ROM Range", .offset = 0x10, .controls = kRomSize};
constexpr RegisterRow kExpRomRemap{.label = "Exp. ROM Remap", .offset = 0x14, .controls = kRomRemapControls};
constexpr RegisterRow kRegion0{.label = "Region0 Descriptor", .offset = 0x18, .dialog = DialogId::Region0Descriptor};
constexpr RegisterRow kDmRange{.label = "Local DM Range", .offset = 0x1C, .controls = kDirectMasterSize};
constexpr RegisterRow kDmMemBase{.label = "Local DM Mem Base", .offset = 0x20};
constexpr RegisterRow kDmIoBase{.label = "Local DM IO Base", .offset = 0x24};
constexpr RegisterRow kDmConfigIo{.label = "DM Config IO Addr", .offset = 0x2C, .dialog = DialogId::DmConfigIo};
// Local1's three registers sit at 0xF0–0xF8, apart from the 0x00–0x2C block. This is why each
// bridge's local group loads two ranges.
constexpr RegisterRow kLocal1Range{.label = "Local1 Range", .offset = 0xF0, .controls = kLocalRangeControls, .ioRange = true};
constexpr RegisterRow kLocal1Remap{.label = "Local1 Remap", .offset = 0xF4, .controls = kDirectSlaveEnabled};
constexpr RegisterRow kRegion1{.label = "Region1 Descriptor", .offset = 0xF8, .dialog = DialogId::Region1Descriptor};

// Mailboxes 0 and 1 sit apart from the others; the serial labels follow the
// board's local-bus order.
constexpr std::array<RegisterRow, 14> BridgeRunTimeRows(DialogId interruptControl, DialogId eepromPciUserIo) {
    // Rows are listed in display order, not offset order. Each serial label is 0xC0 plus four
    // times the row's index: row 2 at 0x48 gets 0xC8, and row 10 at 0x68 gets 0xE8.
    return {{
        {.label = "Mailbox Register 0", .offset = 0x78, .serialLabel = 0xC0},
        {.label = "Mailbox Register 1", .offset = 0x7C, .serialLabel = 0xC4},
        {.label = "Mailbox Register 2", .offset = 0x48, .serialLabel = 0xC8},
        {.label = "Mailbox Register 3", .offset = 0x4C, .serialLabel = 0xCC},
        {.label = "Mailbox Register 4", .offset = 0x50, .serialLabel = 0xD0},
        {.label = "Mailbox Register 5", .offset = 0x54, .serialLabel = 0xD4},
        {.label = "Mailbox Register 6", .offset = 0x58, .serialLabel = 0xD8},
        {.label = "Mailbox Register 7", .offset = 0x5C, .serialLabel = 0xDC},
        {.label = "PCI to LOC Doorbell Reg", .offset = 0x60, .serialLabel = 0xE0},
        {.label = "LOC to PCI Doorbell Reg", .offset = 0x64, .serialLabel = 0xE4},
        {.label = "Interrupt Ctrl/Status Reg", .offset = 0x68, .dialog = interruptControl, .serialLabel = 0xE8},
        {.label = "EEPROM, PCI, User IO", .offset = 0x6C, .dialog = eepromPciUserIo, .serialLabel = 0xEC},
        {.label = "PCI Permanent Config  ID", .offset = 0x70, .serialLabel = 0xF0},
        {.label = "PCI Permanent Revision", .offset = 0x74, .serialLabel = 0xF4},
    }};
}

// A channel's command/status byte: its enable, the three commands, and its state in words.
constexpr std::array<BitControl, 5> BridgeChannelControls(std::string (*status)(uint32_t)) {
    // Each command entry names its bit through the DmaStatus.h constants. The last entry has no
    // bit and shows the text produced by the function passed in.
    return {{
        {.label = "Data Transfer Enable", .kind = ControlKind::Check, .lsb = hooks::kDmaEnableBit},
        {.label = "Start Transfer", .kind = ControlKind::Button, .lsb = hooks::kDmaStartBit},
        {.label = "Abort Transfer", .kind = ControlKind::Button, .lsb = hooks::kDmaAbortBit},
        {.label = "Clear Interrupt", .kind = ControlKind::Button, .lsb = hooks::kDmaClearInterruptBit},
        {.label = "Register Value", .kind = ControlKind::Text, .describe = status},
    }};
}
// Built once at namespace scope, so both chips' DMA rows use the same two control sets through
// BridgeDmaRows. The channels differ only in the status wording.
inline constexpr auto kChannel0Controls = BridgeChannelControls(hooks::Channel0StatusText);
inline constexpr auto kChannel1Controls = BridgeChannelControls(hooks::Channel1StatusText);

// Channel 0's five registers are at 0x80–0x90 and channel 1's at 0x94–0xA4. The dword at 0xA8 then
// appears twice, as byte 0 under Channel 0 and byte 1 under Channel 1, each limited to two hex
// digits. The thresholds row at 0xB0 has no section.
constexpr std::array<RegisterRow, 13> BridgeDmaRows(DialogId channelMode) {
    constexpr std::string_view ch0 = "Channel 0", ch1 = "Channel 1";
    return {{
        {.label = "Mode", .offset = 0x80, .dialog = channelMode, .section = ch0, .dialogTitle = "DMA Channel 0 %s"},
        {.label = "PCI Address", .offset = 0x84, .section = ch0},
        {.label = "Local Address", .offset = 0x88, .section = ch0},
        {.label = "Transfer Size", .offset = 0x8C, .section = ch0},
        {.label = "Descriptor Pointer", .offset = 0x90, .dialog = DialogId::DescriptorPointer, .section = ch0,
         .dialogTitle = "CH0 Descriptor Pointer"},
        {.label = "Mode", .offset = 0x94, .dialog = channelMode, .section = ch1, .dialogTitle = "DMA Channel 1 %s"},
        {.label = "PCI Address", .offset = 0x98, .section = ch1},
        {.label = "Local Address", .offset = 0x9C, .section = ch1},
        {.label = "Transfer Size", .offset = 0xA0, .section = ch1},
        {.label = "Descriptor Pointer", .offset = 0xA4, .dialog = DialogId::DescriptorPointer, .section = ch1,
         .dialogTitle = "CH1 Descriptor Pointer"},
        {.label = "Command/Status", .offset = 0xA8, .part = kByte0, .digits = 2, .controls = kChannel0Controls, .section = ch0,
         .maxChars = 2},
        {.label = "Command/Status", .offset = 0xA8, .part = kByte1, .digits = 2, .controls = kChannel1Controls, .section = ch1,
         .maxChars = 2},
        {.label = "DMA Channels Thresholds", .offset = 0xB0, .dialog = DialogId::DmaChannelThresholds},
    }};
}

// One read of 0x40 bytes from 0x80 covers 0x80–0xBF. That span includes every shared DMA row and
// the 6273's dual-address rows at 0xB4 and 0xB8.
inline constexpr std::array<LoadStep, 1> kBridgeDmaLoad{{{LoadCall::RegisterReadAll, 0x80, 0x40}}};
constexpr uint32_t kBridgeSerialDelta = 0x80;  // local-bus offset of the registers in serial mode

}  // namespace maps
