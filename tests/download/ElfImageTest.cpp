/*
 * Checks that ConvertElf turns a small IBM ELF file into a download image of address/length
 * records followed by an end record, keeping the entry point. The address word is always
 * big-endian, while the length word follows the file's word order. Input is refused when the file
 * is altered, empty, shorter than the header, has no data, or runs past the 32-bit address space.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "download/ElfImage.h"

namespace {

// The address word is always big-endian; the length word and the entry point
// follow the file's order.
TEST(ElfImage, OneRecordInEachFileOrder) {
    const struct {
        WordOrder order;
        Bytes lengthWord;
    } cases[] = {{WordOrder::Little, {6, 0, 0, 0}}, {WordOrder::Big, {0, 0, 0, 6}}};
    for (const auto& c : cases) {
        // The arguments are the word order, the load address, the entry point and the data, so the
        // expected image is address 00 01 23 45, then the length 6 in file order, then bytes 0 to
        // 5.
        auto image = ConvertElf(ElfFile(c.order, 0x00012345, 0x00012400, Counting(6)));
        ASSERT_TRUE(image) << image.Error().reason;
        Bytes expected = {0x00, 0x01, 0x23, 0x45};
        expected.insert(expected.end(), c.lengthWord.begin(), c.lengthWord.end());
        // The eight zeros after the data are an end record, an address word and a length word that
        // are both 0.
        const Bytes dataAndEnd = {0, 1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0};
        expected.insert(expected.end(), dataAndEnd.begin(), dataAndEnd.end());
        EXPECT_EQ(image.Value().bytes, expected);
        EXPECT_EQ(image.Value().entryPoint, 0x00012400u);
        const std::vector<TestRecord> records = {{0x00012345, Counting(6)}};
        EXPECT_EQ(RecordsOf(image.Value()), records);
    }
}

TEST(ElfImage, RefusesOtherFiles) {
    Bytes systemV = ElfFile(WordOrder::Little, 0, 0, Counting(4));
    // Changing only the first byte of an otherwise valid file is enough to have it refused.
    systemV[0] = 0x7F;
    EXPECT_FALSE(ConvertElf(systemV));
    EXPECT_FALSE(ConvertElf(Bytes{}));
    const Bytes shortHeader = Bytes{0x4F, 0x50, 0x52, 0x00, 0, 0, 0x10, 0};
    auto image = ConvertElf(shortHeader);
    ASSERT_FALSE(image);
    EXPECT_NE(image.Error().reason.find("too short for the 32-byte IBM ELF header"), std::string::npos);

    // A header alone would make a record without data, which at address 0 reads as the end record.
    auto headerOnly = ConvertElf(ElfFile(WordOrder::Big, 0, 0, {}));
    ASSERT_FALSE(headerOnly);
    EXPECT_NE(headerOnly.Error().reason.find("no bytes to load"), std::string::npos);
}

TEST(ElfImage, DataUpToTheTopOfTheAddressSpaceFit) {
    // 0xFFFFFFF8 plus 8 bytes ends exactly at 2^32, so it fits, while 9 bytes would need one
    // address past the top and is refused.
    auto top = ConvertElf(ElfFile(WordOrder::Little, 0xFFFFFFF8, 0, Counting(8)));
    ASSERT_TRUE(top) << top.Error().reason;
    EXPECT_EQ(RecordsOf(top.Value()), (std::vector<TestRecord>{{0xFFFFFFF8, Counting(8)}}));
    EXPECT_FALSE(ConvertElf(ElfFile(WordOrder::Little, 0xFFFFFFF8, 0, Counting(9))));
}

}  // namespace
