/*
 * Feeds hand-built files to DetectImageFormat and checks either the format returned or, for
 * ImageNone rows, that the error reason contains the expected text. Each DetectCase row becomes
 * one test named by NameFromWhat from its text.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "download/ImageFormatDetect.h"

namespace {

struct DetectCase : NamedCase {
    Bytes file;
    ImageFormat format;  // ImageNone: detection fails
    // Only read for ImageNone rows; it is matched as a substring, so the default empty text
    // accepts any reason.
    const char* reason = "";
};

class DetectImageFormats : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectImageFormats, TellTheTypeOrWhyNot) {
    auto format = DetectImageFormat(GetParam().file);
    if (GetParam().format == ImageNone) {
        ASSERT_FALSE(format);
        // A substring match lets a row give just the leading or telling part of the full message.
        EXPECT_NE(format.Error().reason.find(GetParam().reason), std::string::npos) << format.Error().reason;
    } else {
        ASSERT_TRUE(format) << format.Error().reason;
        EXPECT_EQ(format.Value(), GetParam().format);
    }
}

const Bytes kCoff = CoffFile(WordOrder::Little, 0, {{".text", 0, 4, 0x20, Counting(4)}});
// Leading blank line, CRLF line ends and a trailing 0x1A byte: the srec row expects detection to
// accept these around the records.
const Bytes kSrec = TextBytes("\r\n" + SrecLine('1', 0x10, Counting(4)) + "\r\n" + SrecLine('9', 0x10) + "\r\n\x1A");

// a is taken by value so the copy can be extended and returned without touching the caller's
// buffer.
Bytes Joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Both byte orders for COFF and ELF, plain text that is not S-records counted as binary, and files
// that start like a format but fail it, with the reason naming that format.
INSTANTIATE_TEST_SUITE_P(
    Files, DetectImageFormats,
    ::testing::Values(DetectCase{"empty", {}, ImageNone, "the file is empty"},
                      DetectCase{"coff little", kCoff, ImageCoff},
                      DetectCase{"coff big", CoffFile(WordOrder::Big, 0, {}), ImageCoff},
                      DetectCase{"coff magic without headers", Bytes{0x70, 0x01, 0, 0, 0x55}, ImageNone,
                                 "begins like COFF but does not fit it: too short for the COFF headers (5 bytes)"},
                      DetectCase{"elf little", ElfFile(WordOrder::Little, 0, 0, Counting(3)), ImageElf},
                      DetectCase{"elf big", ElfFile(WordOrder::Big, 0, 0, {}), ImageElf},
                      DetectCase{"elf magic without header", TextBytes(std::string("OPR\0abc", 7)), ImageNone,
                                 "begins like IBM ELF but does not fit it"},
                      DetectCase{"srec", kSrec, ImageSrec},
                      DetectCase{"srec shape with binary bytes", Joined(kSrec, Bytes{0x00, 0xFF}), ImageNone,
                                 "begins like S-records but does not fit it: it holds bytes that are not text"},
                      DetectCase{"binary", Counting(256), ImageBinary},
                      DetectCase{"text that is not srec", TextBytes("Hello\n"), ImageBinary}),
    NameFromWhat());

}  // namespace
