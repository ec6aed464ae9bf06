#pragma once
// Where a chip's registers sit on the board's local bus, as the board's
// monitor reaches them: the register offsets the tools use (the device
// library's numbering) and PCI configuration offsets become offsets from
// the register base the board reports. One row per chip the serial link
// knows; the board reports which with its type code.

#include <cstdint>
#include <optional>
#include <span>

#include "access/ChipTypes.h"

struct SerialChipMap {
    // A register offset that does not follow the general rule.
    struct Move {
        uint32_t offset;
        uint32_t address;
    };
    // Configuration offsets first..last (inclusive) move by `shift`.
    struct ConfigRange {
        uint32_t first;
        uint32_t last;
        uint32_t shift;
    };
    // Part of the configuration image PciConfigReadAll fills.
    struct ConfigBlock {
        uint32_t address;      // from the register base
        uint32_t count;        // 32-bit units
        uint32_t bufferIndex;  // first unit of the image
    };

    uint16_t typeCode;
    ChipType chip;
    uint32_t identificationAddress;  // device ID (high half) and vendor ID (low half)
    std::span<const Move> registerMoves;
    uint32_t registerShift;  // for every other register offset
    std::span<const ConfigRange> configRanges;
    std::span<const ConfigBlock> configBlocks;
};

// The row of a type code: 0x6271, 0x6273 or 0x0620; nothing for others.
const SerialChipMap* SerialChipMapFor(uint16_t typeCode);

// Offset from the register base of a single register, or of the first
// register of a block (which then continues consecutively).
uint32_t RegisterAddress(const SerialChipMap& map, uint32_t registerOffset);
// Offset from the register base of a PCI configuration register.
uint32_t ConfigAddress(const SerialChipMap& map, uint32_t configOffset);
