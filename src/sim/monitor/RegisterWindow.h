#pragma once
// The chip's register block as the board's own CPU sees it on the local
// bus: PCI configuration space and the local registers laid out in one
// window, per chip. The resident monitor reads and writes the chip through
// it, from the local side.

#include <cstdint>
#include <span>

#include "sim/SimChip.h"
#include "sim/SimLocalBus.h"

struct RegisterWindowLayout {
    enum class Target : uint8_t { Config, Registers };
    struct Region {
        uint32_t first;  // window offset
        uint32_t bytes;
        Target target;
        uint32_t targetOffset;  // of the region's first byte
    };
    // A register dword the window shows at another place than the rule
    // puts it (the two places trade contents).
    struct Swap {
        uint32_t windowOffset;
        uint32_t registerOffset;
    };

    std::span<const Region> regions;
    std::span<const Swap> swaps;
    uint32_t bytes;  // the window's size
};

// For chips with a resident monitor (6271, 6273, Q620); null for others.
const RegisterWindowLayout* RegisterWindowLayoutFor(ChipType chip);

class SimRegisterWindow : public SimLocalDevice {
public:
    SimRegisterWindow(SimChip& chip, const RegisterWindowLayout& layout) : m_chip(chip), m_layout(layout) {}

    bool Read(uint32_t offset, int width, uint32_t& value) override;
    bool Write(uint32_t offset, int width, uint32_t value) override;

private:
    struct Place {
        RegisterWindowLayout::Target target;
        uint32_t offset;  // dword-aligned offset in configuration space or the register file
    };
    // Where the dword holding window offset `offset` lives; false outside
    // the window's registers and for a unit that is not width-aligned.
    bool Locate(uint32_t offset, int width, Place& place) const;

    SimChip& m_chip;
    const RegisterWindowLayout& m_layout;
};
