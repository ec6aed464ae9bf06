#pragma once
// Where each chip keeps what the device library reaches beyond plain
// registers: its mailboxes and PCI-to-local doorbell (run-time register
// offsets), and which PCI memory window shows which local address space,
// with the range and remap registers that place that space on the local bus.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "access/ChipTypes.h"

// One local address space reached through a PCI memory window.
struct LocalSpaceWindow {
    int bar;                 // index of the PCI window
    uint32_t rangeRegister;  // bits 31:4 mask the local address bits the window decodes
    uint32_t remapRegister;  // bits 31:4 the local base; bit 0 enables the space
};

struct ChipWindowLayout {
    ChipType chip;
    std::optional<std::array<uint32_t, 8>> mailboxes;  // register offset of mailbox 0 to 7
    std::optional<uint32_t> doorbell;                  // PCI-to-local doorbell register
    std::span<const LocalSpaceWindow> localSpaces;
};

// nullptr for ChipNone and unknown values.
const ChipWindowLayout* WindowLayoutFor(ChipType chip);

// The local bus range a window currently shows, from its range and remap
// register values.
struct LocalRange {
    uint32_t base;
    uint64_t size;
};

// nullopt when the space is disabled or decodes I/O rather than memory.
std::optional<LocalRange> DecodeLocalRange(uint32_t range, uint32_t remap);
