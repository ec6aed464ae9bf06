/*
 * Checks ConvertImage, which sends a file to the converter for its image type and target and
 * returns the image with its entry point. When conversion fails it adds exactly one line to the
 * MessageSink and returns a reason. The parameterised tests fix the line each type adds when it
 * fails, and check that a record wrapping past the top of the address space gets one shared reason
 * from every type. The last tests cover successful results, how S-record addresses differ between
 * RAM and FLASH, and the byte layout that WrapBinary builds around a raw file.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "download/ImageConvert.h"
#include "download/SrecImage.h"

namespace {

// The sink records every line, so the tests can require exactly one message per failure and none
// on success.
class MessageList : public MessageSink {
public:
    void AddMessage(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

struct DispatchFailure : NamedCase {
    ImageFormat format;
    DownloadTarget target;
    Bytes file;
    const char* line;
};

class ConvertImageFailures : public ::testing::TestWithParam<DispatchFailure> {};

TEST_P(ConvertImageFailures, AddTheirLineAndKeepTheReason) {
    MessageList messages;
    auto image = ConvertImage(GetParam().file, {GetParam().format, GetParam().target, 0, false}, messages);
    ASSERT_FALSE(image);
    EXPECT_FALSE(image.Error().reason.empty());
    // The list must hold only the expected line, so a converter that adds a second message fails
    // the test.
    EXPECT_EQ(messages.lines, std::vector<std::string>{GetParam().line});
}

const Bytes kBadChecksum = TextBytes("S107001000010203E6\n");

// A record that PrepareSrecForFlash cannot read never comes out of
// ConvertSrec, so the FLASH line is not reachable from a file.
INSTANTIATE_TEST_SUITE_P(
    EachImageType, ConvertImageFailures,
    ::testing::Values(
        DispatchFailure{"empty", ImageSrec, DownloadTarget::Ram, {}, "ERROR: Input buffer is empty"},
        DispatchFailure{"coff", ImageCoff, DownloadTarget::Ram, Bytes(64, 0x11),
                        "ERROR: COFF to Binary conversion failed  File is probably not a supported COFF format."},
        DispatchFailure{"elf", ImageElf, DownloadTarget::Flash, Bytes(64, 0x11),
                        "ERROR: ELF to Binary conversion failed.  File may not be a supported ELF format."},
        DispatchFailure{"srec", ImageSrec, DownloadTarget::Flash, kBadChecksum,
                        "ERROR: S-Record to Binary conversion failed"},
        DispatchFailure{"no type", ImageNone, DownloadTarget::Ram, Bytes(4, 0), "ERROR: Please select image type"}),
    NameFromWhat());

// Every image type refuses a record that runs past the top of the address
// space with the same reason, whichever way the file came to hold it.
struct WrappingFile : NamedCase {
    ImageFormat format;
    Bytes file;
    const char* line;
};

class WrappingRecords : public ::testing::TestWithParam<WrappingFile> {};

TEST_P(WrappingRecords, AreRefusedWithOneReason) {
    MessageList messages;
    // The load address FFFFFFFCh applies to the binary case. Every file places eight bytes at
    // FFFFFFFCh, which crosses the top of the address space by four.
    auto image = ConvertImage(GetParam().file, {GetParam().format, DownloadTarget::Ram, 0xFFFFFFFC, false}, messages);
    ASSERT_FALSE(image);
    EXPECT_NE(image.Error().reason.find("the record at FFFFFFFCh, 8 bytes long, runs past the top of the address space"),
              std::string::npos)
        << image.Error().reason;
    EXPECT_EQ(messages.lines, std::vector<std::string>{GetParam().line});
}

INSTANTIATE_TEST_SUITE_P(
    EachImageType, WrappingRecords,
    ::testing::Values(
        WrappingFile{"coff loaded", ImageCoff,
                     CoffFile(WordOrder::Big, 0, {{".text", 0xFFFFFFFC, 8, 0x20, Counting(8)}}),
                     "ERROR: COFF to Binary conversion failed  File is probably not a supported COFF format."},
        WrappingFile{"coff zero fill", ImageCoff,
                     CoffFile(WordOrder::Little, 0, {{".bss", 0xFFFFFFFC, 8, 0x80, {}}}),
                     "ERROR: COFF to Binary conversion failed  File is probably not a supported COFF format."},
        WrappingFile{"elf", ImageElf, ElfFile(WordOrder::Little, 0xFFFFFFFC, 0, Counting(8)),
                     "ERROR: ELF to Binary conversion failed.  File may not be a supported ELF format."},
        WrappingFile{"srec", ImageSrec, TextBytes(SrecLine('3', 0xFFFFFFFC, Counting(8)) + "\n"),
                     "ERROR: S-Record to Binary conversion failed"},
        WrappingFile{"binary", ImageBinary, Counting(8), "ERROR: Binary to Compressed Binary conversion failed"}),
    NameFromWhat());

TEST(ConvertImage, EachTypeOnSuccess) {
    MessageList messages;
    auto coff = ConvertImage(CoffFile(WordOrder::Big, 0x400, {{".text", 0x400, 4, 0x20, Counting(4)}}),
                             {ImageCoff, DownloadTarget::Ram, 0, false}, messages);
    ASSERT_TRUE(coff);
    EXPECT_EQ(coff.Value().entryPoint, 0x400u);

    auto elf = ConvertImage(ElfFile(WordOrder::Little, 0x800, 0x804, Counting(4)),
                            {ImageElf, DownloadTarget::Flash, 0, true}, messages);
    ASSERT_TRUE(elf);
    EXPECT_EQ(elf.Value().entryPoint, 0x804u);

    // Binary images go to the load address and have no entry point.
    auto binary = ConvertImage(Counting(5), {ImageBinary, DownloadTarget::Ram, 0x12345678, true}, messages);
    ASSERT_TRUE(binary);
    EXPECT_FALSE(binary.Value().entryPoint);
    // The layout is a big-endian address 12345678h, a big-endian length of 5, the five data bytes,
    // then eight zero bytes for the 0/0 end record.
    const Bytes wrapped = {0x12, 0x34, 0x56, 0x78, 0, 0, 0, 5, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(binary.Value().bytes, wrapped);
    EXPECT_TRUE(messages.lines.empty());
}

// For FLASH the S-record addresses are reduced to the FLASH window.
TEST(ConvertImage, SrecordsForRamAndFlash) {
    // For FLASH, FFF81000h comes out as 01000h, its offset within the FLASH window. For RAM it
    // stays unchanged.
    const Bytes file = TextBytes(SrecLine('3', 0xFFF81000, Counting(4)) + "\n");
    MessageList messages;
    auto ram = ConvertImage(file, {ImageSrec, DownloadTarget::Ram, 0, false}, messages);
    auto flash = ConvertImage(file, {ImageSrec, DownloadTarget::Flash, 0, false}, messages);
    ASSERT_TRUE(ram && flash);
    EXPECT_EQ(RecordsOf(ram.Value())[0].address, 0xFFF81000u);
    EXPECT_EQ(RecordsOf(flash.Value())[0].address, 0x01000u);
    EXPECT_FALSE(ram.Value().entryPoint);
}

TEST(WrapBinary, LittleEndianHeaderWithoutPadding) {
    auto image = WrapBinary(Counting(3, 7), 0x00010203, false);
    ASSERT_TRUE(image);
    // Little-endian order writes the address 00010203h as 03 02 01 00 and the length 3 as 03 00 00
    // 00. The three data bytes and the eight-byte end record follow.
    const Bytes expected = {0x03, 0x02, 0x01, 0x00, 3, 0, 0, 0, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(image.Value().bytes, expected);
    // An empty input is refused rather than wrapped into an image that holds only the end record.
    EXPECT_FALSE(WrapBinary({}, 0, false));
}

}  // namespace
