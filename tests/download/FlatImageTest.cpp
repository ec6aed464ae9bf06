/*
 * Checks the flattening of a record image into one contiguous block of bytes, both built whole in
 * memory by FlattenImage and streamed in pieces by MeasureFlatImage followed by PutFlatImage. The
 * streaming path needs the extent that MeasureFlatImage returns before PutFlatImage can write
 * anything. The parameterised tests run the same record sets through four record layouts and
 * compare both paths byte for byte. The other tests cover malformed images, a callback that stops
 * the stream, an image with only its end record, and records that reach the top of the 32-bit
 * address space.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "download/FlatImage.h"

namespace {

// The pieces PutFlatImage hands on, joined; each piece is checked against the limit.
Bytes Streamed(const Bytes& image, RecordLayout layout, bool fixed512k) {
    // A failed measure returns an empty result. The caller then compares it only when FlattenImage
    // also succeeded, so a disagreement between the two paths still shows up as a mismatch.
    auto extent = MeasureFlatImage(image, layout, fixed512k);
    if (!extent) return {};
    Bytes joined;
    // The callback returns true to accept each piece. It also checks that no piece is larger than
    // kFlatPieceBytes, so an oversized write fails here rather than in the comparison.
    const BytePut collect = [&](std::span<const uint8_t> piece) {
        EXPECT_LE(piece.size(), kFlatPieceBytes);
        joined.insert(joined.end(), piece.begin(), piece.end());
        return true;
    };
    EXPECT_TRUE(PutFlatImage(image, layout, extent.Value(), collect));
    // The pieces joined must cover exactly the size that MeasureFlatImage reported, with nothing
    // dropped and nothing written twice.
    EXPECT_EQ(joined.size(), extent.Value().size);
    return joined;
}

struct LayoutCase : NamedCase {
    RecordLayout layout;
};

class FlattenLayouts : public ::testing::TestWithParam<LayoutCase> {
protected:
    // Flattens in memory and checks that writing the image piece by piece
    // gives the same bytes.
    ImageOutcome<FlatImage> Flatten(const std::vector<TestRecord>& records, bool fixed512k = false) {
        // The records are packed in the layout under test, so every TEST_P below runs once for
        // each LayoutCase instance.
        const Bytes image = CompressedBytes(GetParam().layout, records);
        auto flat = FlattenImage(image, GetParam().layout, fixed512k);
        if (flat) {
            EXPECT_EQ(Streamed(image, GetParam().layout, fixed512k), flat.Value().bytes);
        }
        return flat;
    }
};

TEST_P(FlattenLayouts, PlacesRecordsFromTheLowestAddress) {
    // Records are given out of address order. The base is the lowest address, 0x1000, and the
    // block ends at the end of the highest record, 0x1010 + 3, which gives a size of 0x13.
    auto flat = Flatten({{0x1010, Counting(3, 0xA0)}, {0x1000, Counting(5)}, {0x1002, Bytes{0xEE}}});
    ASSERT_TRUE(flat) << flat.Error().reason;
    EXPECT_EQ(flat.Value().base, 0x1000u);
    Bytes expected(0x13, 0);
    const Bytes low = {0, 1, 0xEE, 3, 4};  // the later record wins where they overlap
    std::copy(low.begin(), low.end(), expected.begin());
    expected[0x10] = 0xA0, expected[0x11] = 0xA1, expected[0x12] = 0xA2;
    EXPECT_EQ(flat.Value().bytes, expected);
}

// Only 0/0 ends the image: a record at address 0, or one without data, is a
// record like any other.
TEST_P(FlattenLayouts, AddressZeroAndEmptyRecordsAreData) {
    // The empty record at 0x40 still stretches the block, so its size is 0x40 even though the last
    // data byte is at 9.
    auto flat = Flatten({{0x0, Counting(3, 1)}, {0x40, {}}, {0x8, Counting(2, 9)}});
    ASSERT_TRUE(flat) << flat.Error().reason;
    EXPECT_EQ(flat.Value().base, 0u);
    Bytes expected(0x40, 0);
    expected[0] = 1, expected[1] = 2, expected[2] = 3, expected[8] = 9, expected[9] = 10;
    EXPECT_EQ(flat.Value().bytes, expected);
}

// Records in address order are written straight from the image, across
// piece boundaries, with zeros between them.
TEST_P(FlattenLayouts, RecordsInAddressOrderLongerThanAPiece) {
    const Bytes large = Counting(kFlatPieceBytes + 3, 7);
    // The large record starts 0x20000 bytes after the first one ends, so that gap must come out as
    // zeros. The empty record at 0x50002 sets the end, which gives a size of 0x50002 − 0x1000 =
    // 0x4F002.
    auto flat = Flatten({{0x1000, Counting(5)}, {0x1000 + 5 + 0x20000, large}, {0x50000, Counting(2, 0x80)}, {0x50002, {}}});
    ASSERT_TRUE(flat) << flat.Error().reason;
    Bytes expected(0x50002 - 0x1000, 0);
    std::copy_n(Counting(5).begin(), 5, expected.begin());
    std::copy(large.begin(), large.end(), expected.begin() + 5 + 0x20000);
    // 0x50000 − 0x1000 = 0x4F000 is where the record at 0x50000 lands relative to the base.
    expected[0x4F000] = 0x80, expected[0x4F001] = 0x81;
    EXPECT_EQ(flat.Value().bytes, expected);
}

TEST_P(FlattenLayouts, SpanOfOneMegabyteAtMost) {
    // The first pair spans 0x200000 up to 0x2FFFFF inclusive, which is exactly 0x100000 bytes and
    // is accepted. Moving the second record to 0x300000 makes the span 0x100001 bytes, which is
    // refused.
    EXPECT_TRUE(Flatten({{0x200000, Counting(1)}, {0x2FFFFF, Counting(1)}}));
    auto flat = Flatten({{0x200000, Counting(1)}, {0x300000, Counting(1)}});
    ASSERT_FALSE(flat);
    EXPECT_NE(flat.Error().reason.find("more than the 1 MB"), std::string::npos) << flat.Error().reason;
}

TEST_P(FlattenLayouts, Fixed512kStartsAtZero) {
    // In fixed mode the base is 0 and the size is 0x80000, whatever the lowest record. The record
    // at 0x7FFFC fills the last four bytes, so byte 0x7FFFF holds 0x50 + 3.
    auto flat = Flatten({{0x7FFFC, Counting(4, 0x50)}, {0x100, Counting(2)}}, true);
    ASSERT_TRUE(flat) << flat.Error().reason;
    EXPECT_EQ(flat.Value().base, 0u);
    ASSERT_EQ(flat.Value().bytes.size(), 0x80000u);
    EXPECT_EQ(flat.Value().bytes[0x100], 0);
    EXPECT_EQ(flat.Value().bytes[0x101], 1);
    EXPECT_EQ(flat.Value().bytes[0x7FFFF], 0x53);
}

TEST_P(FlattenLayouts, Fixed512kRefusesRecordsOutsideTheWindow) {
    for (const TestRecord& record :
         {TestRecord{0x7FFFD, Counting(4)}, TestRecord{0x80000, Counting(1)}, TestRecord{0xFFFFFFFF, Counting(1)}}) {
        // A valid record at 0 comes first, so the refusal is caused by the second record alone.
        auto flat = Flatten({{0x0, Counting(4)}, record}, true);
        ASSERT_FALSE(flat);
        EXPECT_NE(flat.Error().reason.find("outside the 512 KB image (0 to 7FFFFh)"), std::string::npos)
            << flat.Error().reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FlattenLayouts,
                         ::testing::Values(LayoutCase{"srec_little", RecordLayout::Uniform(false, true)},
                                           LayoutCase{"srec_big", RecordLayout::Uniform(true, true)},
                                           LayoutCase{"unpadded_little", RecordLayout::Uniform(false, false)},
                                           LayoutCase{"elf_little_file", {WordOrder::Big, WordOrder::Little, false}}),
                         NameFromWhat());

struct FlattenRefusal : NamedCase {
    Bytes image;
    const char* reason;
};

class FlattenRefusals : public ::testing::TestWithParam<FlattenRefusal> {};

TEST_P(FlattenRefusals, FailWithAReason) {
    for (bool fixed512k : {false, true}) {
        // Each malformed image must be refused with the same reason in both free and fixed mode.
        auto flat = FlattenImage(GetParam().image, RecordLayout::Uniform(false, true), fixed512k);
        ASSERT_FALSE(flat);
        EXPECT_NE(flat.Error().reason.find(GetParam().reason), std::string::npos) << flat.Error().reason;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, FlattenRefusals,
    ::testing::Values(
        FlattenRefusal{"empty", {}, "no image"},
        FlattenRefusal{"record longer than the image",
                       {0x10, 0, 0, 0, 9, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8},
                       "the record at byte 0 (address 00000010h, length 9) runs past the end"},
        FlattenRefusal{"length near 4 GB", {0x10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, "runs past the end"},
        FlattenRefusal{"no end record", {0x10, 0, 0, 0, 1, 0, 0, 0, 0xAA}, "without its end record"},
        FlattenRefusal{"header cut short", {0x10, 0, 0, 0, 1, 0, 0, 0, 0xAA, 0, 0, 0, 0, 0}, "without its end record"}),
    NameFromWhat());

TEST(PutFlatImage, StopsAtTheFirstRefusedPiece) {
    const RecordLayout layout = RecordLayout::Uniform(false, true);
    const Bytes image = CompressedBytes(layout, {{0x0, Counting(3 * kFlatPieceBytes)}});
    auto extent = MeasureFlatImage(image, layout, false);
    ASSERT_TRUE(extent);
    int calls = 0;
    // The first call makes calls equal to 1 and accepts the piece. The second makes it 2 and
    // refuses. Three pieces' worth of data means a third call would follow if PutFlatImage ignored
    // the refusal.
    const BytePut refuseTheSecond = [&](std::span<const uint8_t>) { return ++calls < 2; };
    EXPECT_FALSE(PutFlatImage(image, layout, extent.Value(), refuseTheSecond));
    EXPECT_EQ(calls, 2);
}

TEST(FlattenImage, RefusesAnImageWithoutRecordsUnlessFixed) {
    // Eight zero bytes form only the 0/0 end record, so the image holds no data records.
    const Bytes endOnly(8, 0);
    EXPECT_FALSE(FlattenImage(endOnly, RecordLayout::Uniform(true, true), false));
    auto fixed = FlattenImage(endOnly, RecordLayout::Uniform(true, true), true);
    ASSERT_TRUE(fixed);
    // Fixed mode still produces the full 0x80000-byte window, all zero.
    EXPECT_EQ(fixed.Value().bytes, Bytes(0x80000, 0));
}

TEST(FlattenImage, RecordsReachingTheTopOfTheAddressSpace) {
    const RecordLayout layout = RecordLayout::Uniform(false, true);
    // 0xFFFFFFF0 + 16 is exactly 2^32, so the last byte is FFFFFFFFh and the record is accepted.
    // With 17 bytes it runs one byte past the top.
    auto top = FlattenImage(CompressedBytes(layout, {{0xFFFFFFF0, Counting(16)}}), layout, false);
    ASSERT_TRUE(top) << top.Error().reason;
    EXPECT_EQ(top.Value().base, 0xFFFFFFF0u);
    EXPECT_EQ(top.Value().bytes, Counting(16));
    auto past = FlattenImage(CompressedBytes(layout, {{0xFFFFFFF0, Counting(17)}}), layout, false);
    ASSERT_FALSE(past);
    EXPECT_NE(past.Error().reason.find("past the top of the address space"), std::string::npos);
}

}  // namespace
