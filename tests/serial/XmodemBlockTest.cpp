// The XModem block layout.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "serial/XmodemBlock.h"

namespace {

// Fills with 1, 2, 3 and so on, wrapping after 255, so a byte taken from the wrong offset shows.
std::vector<uint8_t> Counting(size_t n) {
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

TEST(XmodemBlock, ThreeHundredBytesGoOutInThreeBlocksTheLastPaddedWithFF) {
    const auto image = Counting(300);
    // Layout as checked: byte 0 is 0x01, byte 1 the block number, byte 2 its complement (1 gives
    // 0xFE), bytes 3 to 130 data, byte 131 the checksum.
    const XmodemBlock first = BuildXmodemBlock(image, 0, 1);
    EXPECT_EQ(first[0], 0x01);
    EXPECT_EQ(first[1], 1);
    EXPECT_EQ(first[2], 0xFE);
    EXPECT_EQ(first[3], image[0]);
    EXPECT_EQ(first[130], image[127]);

    // From offset 256 only 300 - 256 = 44 image bytes remain, so 128 - 44 = 84 bytes of 0xFF fill
    // the block, and the padding counts in the checksum.
    const XmodemBlock last = BuildXmodemBlock(image, 256, 3);
    EXPECT_EQ(last[1], 3);
    EXPECT_EQ(last[3], image[256]);
    EXPECT_EQ(last[3 + 43], image[299]) << "44 image bytes";
    for (size_t i = 3 + 44; i < 131; ++i) EXPECT_EQ(last[i], 0xFF) << "84 padding bytes, at " << i;
    const unsigned sum = std::accumulate(image.begin() + 256, image.end(), 0u) + 84 * 0xFF;
    EXPECT_EQ(last[131], sum & 0xFF);
}

TEST(XmodemBlock, TheNumberWrapsAndTheComplementFollows) {
    const std::vector<uint8_t> image(256 * 128, 0x5A);
    // The number 256 narrows to 0, complement 0xFF; the checksum is 128 x 0x5A = 11520, low byte
    // 0x00.
    const XmodemBlock block = BuildXmodemBlock(image, 255 * 128, static_cast<uint8_t>(256));
    EXPECT_EQ(block[1], 0x00);
    EXPECT_EQ(block[2], 0xFF);
    EXPECT_EQ(block[131], (128 * 0x5A) & 0xFF);
}

}  // namespace
