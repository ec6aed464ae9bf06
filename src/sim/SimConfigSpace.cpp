/*
 * Define records each dword's masks; Write applies them to bus writes, while Set and SetByte
 * ignore them and write as the chip itself would.
 */
#include "sim/SimConfigSpace.h"

void SimConfigSpace::Define(const SimConfigDword& dword) {
    const size_t i = dword.offset / 4u;
    m_values[i] = dword.value;
    m_writable[i] = dword.writable;
    m_writeOneToClear[i] = dword.writeOneToClear;
}

void SimConfigSpace::Write(uint32_t offset, uint32_t value) {
    const size_t i = offset / 4;
    // With stored 8001h, writable 00FFh, write-one-to-clear 8000h and 8010h written, this step
    // gives 8010h, and the next clears bit 15 to leave 0010h.
    uint32_t next = (m_values[i] & ~m_writable[i]) | (value & m_writable[i]);
    next &= ~(value & m_writeOneToClear[i]);
    m_values[i] = next;
}

void SimConfigSpace::SetByte(uint32_t offset, uint8_t value) {
    const uint32_t shift = 8 * (offset % 4);
    uint32_t& dword = m_values[offset / 4];
    dword = (dword & ~(0xFFu << shift)) | (uint32_t{value} << shift);
}
