/*
 * Builds one 132-byte XModem block from an offset into the image and sums its data bytes.
 */
#include "serial/XmodemBlock.h"

#include <algorithm>
#include <numeric>

XmodemBlock BuildXmodemBlock(std::span<const uint8_t> image, size_t position, uint8_t number) {
    XmodemBlock block;
    block[0] = xmodem::kSoh;
    block[1] = number;
    // The complement is taken on the int value and then narrowed: number 1 gives FEh.
    block[2] = static_cast<uint8_t>(0xFF - number);
    const auto data = std::span(block).subspan(3, xmodem::kDataBytes);
    std::fill(data.begin(), data.end(), xmodem::kPadding);
    // Only the part that is left is copied. A 300-byte image at position 256 copies 44 bytes and
    // leaves 84 bytes of padding.
    if (position < image.size()) {
        const auto part = image.subspan(position, std::min(xmodem::kDataBytes, image.size() - position));
        std::copy(part.begin(), part.end(), data.begin());
    }
    block.back() = XmodemChecksum(data);
    return block;
}

uint8_t XmodemChecksum(std::span<const uint8_t> data) {
    // The sum is accumulated as unsigned, and the cast keeps its low 8 bits.
    return static_cast<uint8_t>(std::accumulate(data.begin(), data.end(), 0u));
}
