#pragma once
// Where each chip keeps what a device library reaches beyond plain
// registers: its mailboxes and doorbells (run-time register offsets), and
// what each PCI base address window shows. Window 0 shows the registers in
// memory space on every chip; some chips show them again in I/O space; the
// other windows show local address spaces, each placed on the local bus by
// a range and a remap register. The sysfs library and the simulator both
// read these tables.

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
    std::span<const uint32_t> mailboxes;  // register offset of mailbox 0 to 7; empty on chips without
    std::optional<uint32_t> pciToLocalDoorbell;
    std::optional<uint32_t> localToPciDoorbell;
    std::optional<int> ioRegisterBar;  // the window showing the registers in I/O space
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

// Bytes a window decodes by its range register alone, up to 4 GB.
uint64_t LocalRangeSize(uint32_t range);

// nullopt when the space is disabled or decodes I/O rather than memory.
std::optional<LocalRange> DecodeLocalRange(uint32_t range, uint32_t remap);
