/*
 * Reads and writes fields of a 16-bit-word EEPROM image by the chip's byte offsets. It also
 * converts the image to and from its file bytes, each word low byte first, and swaps word pairs
 * for the serial transfer form.
 */
#include "eeprom/EepromImage.h"

#include <utility>

namespace {

constexpr int kByteBits = 8;
constexpr uint32_t kByteMask = 0xFF;

}  // namespace

uint32_t EepromImage::Field(uint32_t offset, int bytes) const {
    uint32_t value = 0;
    for (uint32_t k = offset; k < offset + static_cast<uint32_t>(bytes); ++k) {
        const uint16_t word = m_words.at(k / 2);
        // Even offsets take the word's high byte. With word 0x1234 at index 0, Field(0, 2) returns
        // 0x1234 and Field(1, 1) returns 0x34.
        value = value << kByteBits | (k % 2 == 0 ? word >> kByteBits : word & kByteMask);
    }
    return value;
}

void EepromImage::SetField(uint32_t offset, int bytes, uint32_t value) {
    // The loop walks from the last byte back, so the value's low byte lands at the highest offset;
    // at() throws std::out_of_range past the image.
    for (int i = bytes - 1; i >= 0; --i, value >>= kByteBits) {
        const uint32_t k = offset + static_cast<uint32_t>(i);
        uint16_t& word = m_words.at(k / 2);
        const auto byte = static_cast<uint16_t>(value & kByteMask);
        word = k % 2 == 0 ? static_cast<uint16_t>((word & kByteMask) | byte << kByteBits)
                          : static_cast<uint16_t>((word & ~kByteMask) | byte);
    }
}

std::vector<uint8_t> EepromImage::FileBytes() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(Bytes());
    for (const uint16_t word : m_words) {
        bytes.push_back(static_cast<uint8_t>(word & kByteMask));
        bytes.push_back(static_cast<uint8_t>(word >> kByteBits));
    }
    return bytes;
}

void EepromImage::SetFileBytes(std::span<const uint8_t> bytes) {
    for (size_t w = 0; w < m_words.size(); ++w)
        m_words[w] = static_cast<uint16_t>(bytes[2 * w] | bytes[2 * w + 1] << kByteBits);
}

void SwapWordPairs(std::span<uint16_t> words) {
    for (size_t k = 0; k + 1 < words.size(); k += 2) std::swap(words[k], words[k + 1]);
}
