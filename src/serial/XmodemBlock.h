#pragma once
// The XModem block: SOH, block number, its complement, 128 data bytes
// (FFh past the end of the image) and the 8-bit sum of the data bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace xmodem {
constexpr uint8_t kSoh = 0x01;
constexpr uint8_t kEot = 0x04;
constexpr size_t kDataBytes = 128;
constexpr size_t kBlockBytes = kDataBytes + 4;
constexpr uint8_t kPadding = 0xFF;
}  // namespace xmodem

using XmodemBlock = std::array<uint8_t, xmodem::kBlockBytes>;

// The block carrying the image bytes from `position` on.
XmodemBlock BuildXmodemBlock(std::span<const uint8_t> image, size_t position, uint8_t number);

// The low 8 bits of the sum of the bytes.
uint8_t XmodemChecksum(std::span<const uint8_t> data);
