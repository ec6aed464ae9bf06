#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "download/FlatImage.h"
#include "download/SrecImage.h"

namespace {

// Every line gets the line end, the last one included. Tests that need a missing final line end
// build the text by hand.
std::string Lines(std::initializer_list<std::string> lines, std::string_view end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + std::string(end);
    return text;
}

// Little-endian unless a test asks otherwise, as most tests check records only and not their raw
// bytes.
ImageOutcome<CompressedImage> Convert(const std::string& text, bool bigEndian = false) {
    return ConvertSrec(TextBytes(text), bigEndian);
}

TEST(SrecImage, DataAndEndRecordsOfEveryWidth) {
    // S1, S2 and S3 carry 16-, 24- and 32-bit addresses. The S0 header and the S5 count line give
    // no records. Both S9 and S7 set the entry point, and the last one wins.
    const std::string text =
        Lines({SrecLine('0', 0, TextBytes("hdr")), SrecLine('1', 0x1234, Counting(16)),
               SrecLine('2', 0x123456, Counting(5, 0x40)), SrecLine('5', 2),
               SrecLine('3', 0x89ABCDEF, Counting(1, 0x99)), SrecLine('9', 0x1234), SrecLine('7', 0x89ABCDEF)});
    auto image = Convert(text);
    ASSERT_TRUE(image) << image.Error().Describe();
    const std::vector<TestRecord> expected = {
        {0x1234, Counting(16)}, {0x123456, Counting(5, 0x40)}, {0x89ABCDEF, Counting(1, 0x99)}};
    EXPECT_EQ(RecordsOf(image.Value()), expected);
    EXPECT_EQ(image.Value().entryPoint, 0x89ABCDEFu) << "a later end record replaces an earlier entry point";
}

// Count 13h carries 16 data bytes: a 24-byte record. Five data bytes make a
// 13-byte record and 3 zero bytes of padding.
TEST(SrecImage, RecordLayoutInBothOrders) {
    const std::string text = Lines({SrecLine('1', 0x0100, Counting(16)), SrecLine('1', 0x0200, Counting(5, 0xA0))});
    // The count 13h is 19: two address bytes, 16 data bytes and the checksum.
    ASSERT_EQ(SrecLine('1', 0x0100, Counting(16)).substr(0, 4), "S113");
    for (bool bigEndian : {false, true}) {
        auto image = Convert(text, bigEndian);
        ASSERT_TRUE(image) << image.Error().Describe();
        // In both byte orders the header is the address 100h and then the length 16, each four
        // bytes wide.
        Bytes expected = bigEndian ? Bytes{0, 0, 0x01, 0, 0, 0, 0, 16} : Bytes{0, 0x01, 0, 0, 16, 0, 0, 0};
        const Bytes first = Counting(16);
        expected.insert(expected.end(), first.begin(), first.end());
        const Bytes second = bigEndian ? Bytes{0, 0, 0x02, 0, 0, 0, 0, 5} : Bytes{0, 0x02, 0, 0, 5, 0, 0, 0};
        expected.insert(expected.end(), second.begin(), second.end());
        // The five data bytes are followed by three bytes of padding to the four-byte boundary and
        // then by the all-zero 8-byte header that ends the image.
        const Bytes tail = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(image.Value().bytes, expected) << (bigEndian ? "big-endian" : "little-endian");
        EXPECT_FALSE(image.Value().entryPoint) << "no end record, no entry point";
    }
}

struct LineEnds : NamedCase {
    std::string text;
};

class SrecLineEnds : public ::testing::TestWithParam<LineEnds> {};

// Every variant holds the same two records and the entry point.
TEST_P(SrecLineEnds, ReadEveryLine) {
    auto image = Convert(GetParam().text);
    ASSERT_TRUE(image) << image.Error().Describe();
    const std::vector<TestRecord> expected = {{0x10, Counting(4)}, {0x20, Counting(3, 7)}};
    EXPECT_EQ(RecordsOf(image.Value()), expected);
    EXPECT_EQ(image.Value().entryPoint, 0x10u);
}

// Two S1 records and an S9 end record whose entry point is 10h. Every line-end variant below is
// built from these three lines.
const std::string kA = SrecLine('1', 0x10, Counting(4));
const std::string kB = SrecLine('1', 0x20, Counting(3, 7));
const std::string kEnd = SrecLine('9', 0x10);

std::string Lowercase(std::string text) {
    // The character is cast to unsigned char before std::tolower, because a negative char value is
    // undefined there.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Variants, SrecLineEnds,
    ::testing::Values(LineEnds{"crlf", kA + "\r\n" + kB + "\r\n" + kEnd + "\r\n"},
                      LineEnds{"lf", kA + "\n" + kB + "\n" + kEnd + "\n"},
                      LineEnds{"cr", kA + "\r" + kB + "\r" + kEnd + "\r"},
                      LineEnds{"last line without line end", kA + "\n" + kB + "\n" + kEnd},
                      LineEnds{"blank lines", "\r\n\n" + kA + "\n\n\n" + kB + "\r\n\r\n" + kEnd + "\n\n"},
                      LineEnds{"lowercase", Lowercase(kA + "\n" + kB + "\n" + kEnd + "\n")},
                      LineEnds{"text after the checksum", kA + "  \n" + kB + "\x1A\n" + kEnd + "\n"}),
    NameFromWhat());

TEST(SrecImage, LastDataLineWithoutLineEndIsKept) {
    auto image = Convert(kA + "\n" + kB);
    ASSERT_TRUE(image) << image.Error().Describe();
    EXPECT_EQ(RecordsOf(image.Value()).size(), 2u);
}

// A record without data would write an address-0, length-0 header, which
// reads as the end of the image and would lose everything after it.
TEST(SrecImage, EmptyDataRecordDoesNotEndTheImage) {
    // An S1 line with no data must leave no header in the image. Otherwise its zero address and
    // length would end the image before kB.
    auto image = Convert(Lines({SrecLine('1', 0), kB}));
    ASSERT_TRUE(image) << image.Error().Describe();
    const std::vector<TestRecord> expected = {{0x20, Counting(3, 7)}};
    EXPECT_EQ(RecordsOf(image.Value()), expected);
}

struct SrecRefusal : NamedCase {
    std::string text;
    size_t line;
    const char* reason;
};

class SrecRefusals : public ::testing::TestWithParam<SrecRefusal> {};

TEST_P(SrecRefusals, NameTheLine) {
    auto image = Convert(GetParam().text);
    ASSERT_FALSE(image);
    EXPECT_EQ(image.Error().line, GetParam().line) << image.Error().Describe();
    // The reason is matched as a substring, so only its key words are fixed.
    EXPECT_NE(image.Error().reason.find(GetParam().reason), std::string::npos) << image.Error().reason;
}

std::string WrongChecksum(std::string line) {
    // The last hex digit of the checksum becomes '1' if it was '0' and '0' otherwise, so it always
    // differs from the original.
    line.back() = line.back() == '0' ? '1' : '0';
    return line;
}

// The longest S3 line that fits the line buffer carries 121 data bytes.
// Count FFh: four address bytes, 250 data bytes and the checksum.
const std::string kLongestLine = SrecLine('3', 0x1000, Counting(250));
const std::string kTooLong = kLongestLine + "00";

// Line numbers count from 1, and blank lines count too: the "\n" entry adds a blank line, so the
// short line is the 4th. The count 7 of kA is 2 address bytes, 4 data bytes and the checksum. In
// "non-hex data", the G is the 15th character. An S0 line is skipped but still checked against the
// buffer length.
INSTANTIATE_TEST_SUITE_P(
    Malformed, SrecRefusals,
    ::testing::Values(
        SrecRefusal{"wrong checksum", Lines({kA, WrongChecksum(kB), kEnd}), 2, "checksum"},
        SrecRefusal{"wrong checksum on the last line without line end", kA + "\n" + WrongChecksum(kEnd), 2, "checksum"},
        SrecRefusal{"line longer than the buffer", Lines({kA, kLongestLine, kB, kTooLong}), 4,
                    "516 characters long, more than the 514"},
        SrecRefusal{"skipped type longer than the buffer", Lines({"S0" + std::string(600, '0'), kA}), 1,
                    "more than the 514"},
        SrecRefusal{"non-hex data", Lines({kA, "S1070010000102G3E5"}), 2, "non-hex character at column 15"},
        SrecRefusal{"non-hex count", Lines({"S1X7"}), 1, "count is not two hex digits"},
        SrecRefusal{"count too small for the address", Lines({kA, "S302FF00"}), 2, "too small for an S3 record"},
        SrecRefusal{"line shorter than its count", Lines({kA, "\n", kA.substr(0, kA.size() - 4)}), 4,
                    "the count says 7"},
        SrecRefusal{"data past the top of the address space", Lines({kA, SrecLine('3', 0xFFFFFFFE, Counting(4))}), 2,
                    "runs past the top of the address space"},
        SrecRefusal{"type without the S", Lines({kA, "X" + kB.substr(1)}), 2, "does not begin with"},
        SrecRefusal{"no record lines", Lines({SrecLine('0', 0, TextBytes("hdr")), SrecLine('5', 0)}), 0,
                    "no S1, S2, S3, S7, S8 or S9 line"},
        SrecRefusal{"empty text", "", 0, "no S1"}),
    NameFromWhat());

TEST(SrecImage, LongestLineFitsTheBuffer) {
    ASSERT_EQ(kLongestLine.size(), kMaxSrecLineChars);
    auto image = Convert(kLongestLine);
    ASSERT_TRUE(image) << image.Error().Describe();
    EXPECT_EQ(RecordsOf(image.Value())[0].data, Counting(250));
}

TEST(SrecImage, LongS3RecordFlattens) {
    const Bytes data = Counting(200, 0x30);
    auto image = Convert(Lines({SrecLine('3', 0x00012340, data), SrecLine('7', 0x00012340)}));
    ASSERT_TRUE(image) << image.Error().Describe();
    auto flat = FlattenImage(image.Value(), false);
    ASSERT_TRUE(flat) << flat.Error().Describe();
    // With a single record, the flat image starts at that record's address and holds exactly its
    // data.
    EXPECT_EQ(flat.Value().base, 0x00012340u);
    EXPECT_EQ(flat.Value().bytes, data);
}

TEST(PrepareSrecForFlash, KeepsTheLow19AddressBitsInBothOrders) {
    // Keeping the low 19 bits (mask 7FFFFh), FFF80000h becomes 0 and FFFC1234h becomes 41234h.
    const std::string text = Lines(
        {SrecLine('3', 0xFFF80000, Counting(4)), SrecLine('3', 0xFFFC1234, Counting(5)), SrecLine('7', 0xFFF80000)});
    for (bool bigEndian : {false, true}) {
        auto image = Convert(text, bigEndian);
        ASSERT_TRUE(image);
        auto prepared = PrepareSrecForFlash(image.Value());
        ASSERT_TRUE(prepared) << prepared.Error().reason;
        const std::vector<TestRecord> expected = {{0x00000, Counting(4)}, {0x41234, Counting(5)}};
        EXPECT_EQ(RecordsOf(prepared.Value()), expected);
        const Bytes second = bigEndian ? Bytes{0, 0x04, 0x12, 0x34} : Bytes{0x34, 0x12, 0x04, 0};
        // The second record's header begins at byte 12, after the first header (8 bytes) and its 4
        // data bytes. Its first four bytes are the masked address.
        EXPECT_EQ(Bytes(prepared.Value().bytes.begin() + 12, prepared.Value().bytes.begin() + 16), second);
        // Only the record addresses are masked. The entry point is kept as it stands.
        EXPECT_EQ(prepared.Value().entryPoint, 0xFFF80000u);
    }
    // An image with no records is refused.
    EXPECT_FALSE(PrepareSrecForFlash(CompressedImage{}));
}

}  // namespace
