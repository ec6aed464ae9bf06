#pragma once
// The 256 bytes of a simulated device's PCI configuration space, with the
// write behaviour of each dword: writable bits, write-one-to-clear bits, and
// everything else read-only.

#include <array>
#include <cstdint>

#include "sim/SimChipTable.h"

class SimConfigSpace {
public:
    static constexpr uint32_t kBytes = 256;

    // Sets a dword's value and write behaviour.
    void Define(const SimConfigDword& dword);

    // offset must be dword-aligned and below kBytes.
    uint32_t Read(uint32_t offset) const { return m_values[offset / 4]; }
    // A write from the PCI bus: only writable and write-one-to-clear bits change.
    void Write(uint32_t offset, uint32_t value);
    // Sets the value as the chip itself does (EEPROM load, reset, test set-up).
    void Set(uint32_t offset, uint32_t value) { m_values[offset / 4] = value; }

    uint8_t Byte(uint32_t offset) const { return static_cast<uint8_t>(m_values[offset / 4] >> (8 * (offset % 4))); }
    void SetByte(uint32_t offset, uint8_t value);

private:
    static constexpr size_t kDwords = kBytes / 4;
    std::array<uint32_t, kDwords> m_values{};
    std::array<uint32_t, kDwords> m_writable{};
    std::array<uint32_t, kDwords> m_writeOneToClear{};
};
