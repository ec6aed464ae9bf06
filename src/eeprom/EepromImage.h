#pragma once
// One chip's EEPROM contents as 16-bit words, and the byte forms it travels
// in. Byte offsets count as the chip sees them: word w covers offset 2w (its
// most significant byte) and 2w + 1 (its least significant byte).
//
// File form (also what the device library moves in PCI mode): the words in
// order, each least significant byte first. Serial transfer form: the board's
// monitor keeps each pair of words (2k, 2k + 1) as one 32-bit unit with word
// 2k in the high half, so against the file form every pair is exchanged.

#include <cstdint>
#include <span>
#include <vector>

class EepromImage {
public:
    // `bytes` is the image size (even); every word starts as `fill`.
    explicit EepromImage(size_t bytes = 0, uint16_t fill = 0) : m_words(bytes / 2, fill) {}

    size_t Bytes() const { return m_words.size() * 2; }
    const std::vector<uint16_t>& Words() const { return m_words; }
    std::span<uint16_t> Words() { return m_words; }
    bool operator==(const EepromImage&) const = default;

    // A field of 1 to 4 bytes at `offset`, most significant byte first; the
    // field must lie inside the image.
    uint32_t Field(uint32_t offset, int bytes) const;
    void SetField(uint32_t offset, int bytes, uint32_t value);

    std::vector<uint8_t> FileBytes() const;
    // The first Bytes() bytes of `bytes` (which holds at least that many).
    void SetFileBytes(std::span<const uint8_t> bytes);

private:
    std::vector<uint16_t> m_words;
};

// Exchanges every pair of words: file form to serial transfer form and back.
void SwapWordPairs(std::span<uint16_t> words);
