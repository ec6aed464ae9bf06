#pragma once
// What tells the simulated chips apart, as data: one table per chip type.
// SimChip holds the behaviour and reads everything chip-specific from here,
// from the chip's facts and window layout (control register, mailboxes,
// doorbells, what each PCI window shows), which the device libraries share,
// and from its EEPROM layout.

#include <cstdint>
#include <span>
#include <string_view>

#include "access/ChipTypes.h"

// One local register with a value other than zero after a reset.
struct SimRegisterValue {
    uint32_t offset;
    uint32_t value;
};

// Bits of a local register the host cannot change.
struct SimReadOnlyBits {
    uint32_t offset;
    uint32_t mask;
};

// One dword of PCI configuration space. Dwords no table lists read as 0
// and ignore writes. Writable bits take the written value; bits set in
// writeOneToClear are cleared by writing 1 and kept by writing 0.
struct SimConfigDword {
    uint8_t offset;
    uint32_t value;
    uint32_t writable;
    uint32_t writeOneToClear = 0;
    bool clearedByReset = false;  // a software reset puts `value` back
};

// One DMA channel: the registers that hold its command/status bits and
// describe a transfer, and the interrupt it raises when done.
struct SimDmaChannel {
    uint32_t command;       // register of the command/status bits
    uint8_t commandShift;   // the channel's byte in it
    uint32_t mode;
    uint32_t count;         // bytes to move
    uint32_t pciAddress;    // host side; 0 for a channel between two local addresses
    uint32_t localAddress;  // local side, or the source of a local channel
    uint32_t destination;   // a local channel's destination; 0 otherwise
    uint32_t descriptor;    // its bit 3 sends local data to the host; 0 for a local channel
    uint32_t doneInterruptEnable;  // mode bit
    uint32_t interruptRegister;    // where the done interrupt shows
    uint32_t interruptBit;
};

struct SimChipTable {
    ChipType type;
    std::string_view boardName;  // name text of the simulated reference board
    uint32_t classRevision;      // PCI configuration dword 08h
    uint32_t cpuHoldBit;         // control register bit holding the local CPU, 0 if none

    std::span<const SimRegisterValue> resetValues;
    // Values the reference board's EEPROM programs on top of the reset values.
    std::span<const SimRegisterValue> eepromValues;
    std::span<const SimReadOnlyBits> readOnly;

    // Capability dwords and other chip-specific configuration dwords; the
    // standard header common to all chips is added by SimChip.
    std::span<const SimConfigDword> configDwords;
    bool hasCapabilities;

    // The reference board's clock frequency word (Q620).
    uint32_t eepromClockValue = 0;

    std::span<const SimDmaChannel> dmaChannels = {};
};

const SimChipTable& SimChipTableFor(ChipType type);  // type must be 1 to 4
