/*
 * Tests ConvertCoff, which turns a COFF file built by the fixture helpers into a download image of
 * address-and-length records followed by an end record. The parameterised tests run in both word
 * orders and check which sections become records, the byte layout of the headers, zero-fill sizing
 * and the padding at the end. A table of malformed files checks that each refusal carries a reason
 * that points to the problem.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "download/CoffImage.h"

namespace {

class CoffOrders : public ::testing::TestWithParam<WordOrder> {};

TEST_P(CoffOrders, SectionsBecomeRecordsInTheFilesOwnOrder) {
    const WordOrder order = GetParam();
    // Of the seven sections only the first four become records, the two without file data
    // zero-filled to their size; the zero-sized section and the two with the other flag values
    // give none.
    const Bytes file = CoffFile(order, 0x00401000,
                                {{".text", 0x1000, 5, 0x20, Counting(5, 0x10)},
                                 {".data", 0x2000, 3, 0x40, Counting(3, 0x80)},
                                 {".bss", 0x3000, 0x100, 0x80, {}},
                                 {".sbss", 0x4000, 4, 0x08, {}},
                                 {".empty", 0x5000, 0, 0x20, {}},
                                 {".comment", 0x6000, 4, 0x200, Counting(4)},
                                 {".mixed", 0x7000, 4, 0x28, Counting(4)}});
    auto image = ConvertCoff(file);
    ASSERT_TRUE(image) << image.Error().reason;
    EXPECT_EQ(image.Value().entryPoint, 0x00401000u);
    const std::vector<TestRecord> expected = {
        {0x1000, Counting(5, 0x10)}, {0x2000, Counting(3, 0x80)}, {0x3000, Bytes(0x100, 0)}, {0x4000, Bytes(4, 0)}};
    EXPECT_EQ(RecordsOf(image.Value()), expected);

    // Records back to back, header words in the file's order, then the end
    // record and zero bytes to a multiple of 4.
    const Bytes& out = image.Value().bytes;
    // A record header is the address then the length, each four bytes in the file's word order:
    // 0x1000 and 5 for .text.
    const Bytes firstHeader =
        order == WordOrder::Big ? Bytes{0, 0, 0x10, 0, 0, 0, 0, 5} : Bytes{0, 0x10, 0, 0, 5, 0, 0, 0};
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), firstHeader);
    // The second header starts at byte 13, after the 8-byte first header and its 5 data bytes.
    EXPECT_EQ(Bytes(out.begin() + 13, out.begin() + 21),
              (order == WordOrder::Big ? Bytes{0, 0, 0x20, 0, 0, 0, 0, 3} : Bytes{0, 0x20, 0, 0, 3, 0, 0, 0}));
    // (8+5) + (8+3) + (8+256) + (8+4) + 8 = 308, already a multiple of 4, so no padding is added
    // here; the mask rounds any other total up.
    const size_t unpadded = (8 + 5) + (8 + 3) + (8 + 0x100) + (8 + 4) + 8;
    EXPECT_EQ(out.size(), (unpadded + 3) & ~size_t{3});
    // The end record and any padding after it are all zero bytes.
    EXPECT_EQ(Bytes(out.begin() + (unpadded - 8), out.end()), Bytes(out.size() - (unpadded - 8), 0));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, CoffOrders, ::testing::Values(WordOrder::Little, WordOrder::Big));

TEST(CoffImage, ZeroFillLargerThanTheFileIsSizedFromTheSections) {
    // The 0x40000 bytes of zero fill far exceed the file's own size, so the output is sized from
    // the section: 8 + 0x40000 + 8 bytes.
    const Bytes file = CoffFile(WordOrder::Little, 0, {{".bss", 0x20000, 0x40000, 0x80, {}}});
    auto image = ConvertCoff(file);
    ASSERT_TRUE(image) << image.Error().reason;
    EXPECT_EQ(image.Value().bytes.size(), 8 + 0x40000 + 8u);
    const std::vector<TestRecord> expected = {{0x20000, Bytes(0x40000, 0)}};
    EXPECT_EQ(RecordsOf(image.Value()), expected);
}

struct CoffRefusal : NamedCase {
    Bytes file;
    const char* reason;
};

class CoffRefusals : public ::testing::TestWithParam<CoffRefusal> {};

TEST_P(CoffRefusals, FailWithAReason) {
    auto image = ConvertCoff(GetParam().file);
    ASSERT_FALSE(image);
    EXPECT_NE(image.Error().reason.find(GetParam().reason), std::string::npos) << image.Error().reason;
}

// Takes the bytes by value so each case gets its own shortened copy and leaves kGoodCoff
// unchanged.
Bytes Truncated(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

Bytes WithMagic(Bytes bytes, uint8_t first, uint8_t second) {
    bytes[0] = first;
    bytes[1] = second;
    return bytes;
}

// A valid little-endian file with one 8-byte .text section, from which the malformed cases are
// derived.
const Bytes kGoodCoff = CoffFile(WordOrder::Little, 0x100, {{".text", 0x100, 8, 0x20, Counting(8)}});

// The truncations cut the file at 30 bytes, inside the headers, and at 60 bytes, inside a section
// table that starts at byte 48; 0xFFFFFF00 plus 0x104 bytes passes 2^32 by 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Malformed, CoffRefusals,
    ::testing::Values(
        CoffRefusal{"wrong magic", WithMagic(kGoodCoff, 0x7F, 'E'), "not a COFF file"},
        CoffRefusal{"headers cut short", Truncated(kGoodCoff, 30), "too short for the COFF headers"},
        CoffRefusal{"section table cut short", Truncated(kGoodCoff, 60), "section table (1 sections at byte 48)"},
        CoffRefusal{"data cut short", Truncated(kGoodCoff, kGoodCoff.size() - 1), "runs past the end of the file"},
        CoffRefusal{"data offset past the end",
                    CoffFile(WordOrder::Big, 0, {{".text", 0x100, 4, 0x20, {}, 0xFFFFFFFE}}),
                    "section 1 (.text): its data at byte 4294967294"},
        CoffRefusal{"data past the top of the address space",
                    CoffFile(WordOrder::Big, 0, {{".text", 0xFFFFFF00, 0x104, 0x20, Counting(0x104)}}),
                    "section 1 (.text): the record at FFFFFF00h, 260 bytes long, runs past the top"},
        CoffRefusal{"zero fill beyond any board", CoffFile(WordOrder::Little, 0, {{".bss", 0, 0xFFFFFFFF, 0x80, {}}}),
                    "more than the 16 MB"}),
    NameFromWhat());

}  // namespace
