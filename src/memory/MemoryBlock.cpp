/*
 * Reads and writes 1-, 2- or 4-byte units least significant byte first; std::array::at throws
 * std::out_of_range for a unit running past byte 0xFF.
 */
#include "memory/MemoryBlock.h"

uint32_t MemoryBlock::Unit(uint32_t offset, int width) const {
    uint32_t value = 0;
    // Takes the highest byte first so it ends up on top; bytes 34 12 at offset 0 in width 2 give
    // 0x1234.
    for (int i = width - 1; i >= 0; --i) value = value << 8 | m_bytes.at(offset + static_cast<uint32_t>(i));
    return value;
}

void MemoryBlock::SetUnit(uint32_t offset, int width, uint32_t value) {
    for (int i = 0; i < width; ++i, value >>= 8) m_bytes.at(offset + static_cast<uint32_t>(i)) = static_cast<uint8_t>(value);
}
