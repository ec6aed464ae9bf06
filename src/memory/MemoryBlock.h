#pragma once
// The 256 bytes the memory window holds, in ascending address order. Units
// of 1, 2 or 4 bytes are formed least significant byte first, so a block
// read in one width is written back byte for byte in any other.

#include <array>
#include <cstdint>

class MemoryBlock {
public:
    static constexpr uint32_t kBytes = 0x100;

    // The unit of `width` bytes at byte `offset` (a multiple of the width).
    uint32_t Unit(uint32_t offset, int width) const;
    void SetUnit(uint32_t offset, int width, uint32_t value);

    // The width the block was last filled in (0 before the first showing).
    int Width() const { return m_width; }
    void SetWidth(int width) { m_width = width; }

private:
    std::array<uint8_t, kBytes> m_bytes{};
    int m_width = 0;
};
