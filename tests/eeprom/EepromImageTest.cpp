// The image's fields and byte forms, and the Q620 clock word.

#include <gtest/gtest.h>

#include <array>

#include "eeprom/EepromClock.h"
#include "eeprom/EepromImage.h"

namespace {

// The file stores each 16-bit word low byte first, so the bytes 0x73, 0x62 form word 0 as 0x6273
// and 0x2D, 0x5E form word 1 as 0x5E2D. FileBytes must give back the exact bytes that were set, so
// loading and saving a file leaves it unchanged.
TEST(EepromImage, FileBytesAreWordsLeastSignificantByteFirst) {
    EepromImage image(0x58);
    const std::array<uint8_t, 4> head{0x73, 0x62, 0x2D, 0x5E};
    std::vector<uint8_t> file(0x58, 0);
    std::copy(head.begin(), head.end(), file.begin());
    image.SetFileBytes(file);
    EXPECT_EQ(image.Field(0x00, 2), 0x6273u) << "device ID";
    EXPECT_EQ(image.Field(0x02, 2), 0x5E2Du) << "vendor ID";
    EXPECT_EQ(image.FileBytes(), file);
}

// Field offsets count bytes across the word array with the even offset as the high byte of its
// word: offset 2n is the high half of word n and 2n+1 the low half. A 3-byte field at 0x04
// therefore spans words 2 and 3, and a 4-byte field at 0x0C puts its high word in word 6.
TEST(EepromImage, FieldsOfEveryWidthSitWhereTheChipReadsThem) {
    EepromImage image(0x58);
    image.SetField(0x04, 3, 0x0B4000);  // class code, most significant byte first
    image.SetField(0x07, 1, 0x0A);      // revision: the low byte of word 3
    image.SetField(0x0C, 4, 0x12345678);
    // Word 2 holds the class code's top two bytes, 0x0B and 0x40. Its last byte, 0x00, is the high
    // half of word 3, which it shares with the revision at 0x07.
    EXPECT_EQ(image.Words()[2], 0x0B40);
    EXPECT_EQ(image.Words()[3], 0x000A);
    EXPECT_EQ(image.Words()[6], 0x1234);
    EXPECT_EQ(image.Words()[7], 0x5678);
    EXPECT_EQ(image.Field(0x04, 3), 0x0B4000u);
    // Offset 0x06 is the high half of word 3. It still reads zero, which shows the 1-byte revision
    // write at 0x07 changed only the low half.
    EXPECT_EQ(image.Field(0x06, 1), 0x00u);
    EXPECT_EQ(image.Field(0x0C, 4), 0x12345678u);
}

// SwapWordPairs exchanges words 0 and 1, 2 and 3, and so on. The bytes 73 62 2D 5E 01 02 03 04
// become 2D 5E 73 62 03 04 01 02, and a second swap restores the original, which the equality
// check compares against the untouched copy.
TEST(EepromImage, SerialFormExchangesEachPairOfWords) {
    EepromImage image(8);
    image.SetFileBytes(std::array<uint8_t, 8>{0x73, 0x62, 0x2D, 0x5E, 1, 2, 3, 4});
    EepromImage serial = image;
    SwapWordPairs(serial.Words());
    EXPECT_EQ(serial.FileBytes(), (std::vector<uint8_t>{0x2D, 0x5E, 0x73, 0x62, 3, 4, 1, 2}));
    SwapWordPairs(serial.Words());
    EXPECT_EQ(serial, image);
}

// The clock word is packed decimal, one kHz digit per nibble: 0x00066666 is 66666 kHz and prints
// as 66.666 MHz with three decimals. A nibble of 0xA or more makes the decode yield 0. Encoding
// keeps the eight lowest digits, so 123456789 packs as 0x23456789.
TEST(EepromClock, DecodesPackedDecimalKilohertz) {
    EXPECT_EQ(DecodeClockKhz(0x00066666), 66666u);
    EXPECT_EQ(ClockText(DecodeClockKhz(0x00066666)), "66.666");
    EXPECT_EQ(DecodeClockKhz(0x0006666A), 0u) << "a nibble above 9";
    EXPECT_EQ(ClockText(0), "0.000");
    EXPECT_EQ(EncodeClockKhz(123456789), 0x23456789u) << "only the eight lowest digits count";
}

// No complaint comes back for a valid word. A nibble above 9 gives a complaint that prints the
// word in lowercase hex without leading zeros. 0x00100000 decodes to 100000 kHz, which is 100 MHz
// and past the top of the range, so it is refused too.
TEST(EepromClock, ComplainsAboutAWordOutOfRange) {
    EXPECT_FALSE(ClockWordComplaint(0x00066666));
    const auto complaint = ClockWordComplaint(0x0006666A);
    ASSERT_TRUE(complaint);
    EXPECT_EQ(*complaint,
              "ERROR: The EEPROM value for the Q620 Clock Frequency\nis invalid (0x6666a).  The default of 66.666 MHz "
              "will be\nused instead.  Please verify the value.");
    EXPECT_TRUE(ClockWordComplaint(0x00100000)) << "100 MHz";
}

// Only plain decimal MHz text is read: commas, signs, a second point, exponents and empty text
// give kInvalid. A readable number outside 1 to 99999 kHz gives kRange. "0.0001" truncates to 0
// kHz and is therefore refused as out of range, not as unreadable.
TEST(EepromClock, ReadsWhatTheUserTyped) {
    constexpr const char* kInvalid =
        "ERROR: You entered an invalid value for Q620 Clock Frequency, please check your value!\n";
    constexpr const char* kRange =
        "ERROR: The Q620 Clock Frequency is invalid. The value\nmust be between 0 and 100 MHz (0.001 to 99.999).";
    struct Case {
        const char* text;
        uint32_t khz;
        const char* error;
    };
    const Case cases[] = {
        {"40.03", 40030, ""}, {"60", 60000, ""},      {"99.999", 99999, ""}, {"0.001", 1, ""},
        {"100", 0, kRange},   {"0", 0, kRange},       {"0.0001", 0, kRange}, {"", 0, kInvalid},
        {"66,6", 0, kInvalid}, {"-5", 0, kInvalid},   {"1.2.3", 0, kInvalid}, {"6e1", 0, kInvalid},
    };
    for (const Case& c : cases) {
        const ClockEntry entry = ReadClockEntry(c.text);
        EXPECT_EQ(entry.error, c.error) << c.text;
        // The kHz value is compared only for accepted entries, because a refused entry's number
        // carries no meaning.
        if (entry.error.empty()) {
            EXPECT_EQ(entry.khz, c.khz) << c.text;
        }
    }
    // "40.03" reads as 40030 kHz, and each decimal digit becomes one nibble: 0x00040030.
    EXPECT_EQ(EncodeClockKhz(ReadClockEntry("40.03").khz), 0x00040030u);
    EXPECT_EQ(ReadClockEntry("33.3339").khz, 33333u) << "digits past kHz are cut off";
}

// ASSERT stops at the first mismatch, so one bad value does not flood the output with up to 99999
// failures.
TEST(EepromClock, EveryShownClockReadsBackAsItself) {
    // 1.001 MHz times 1000 is 1000.99... in binary floating point; the entry counts digits.
    for (uint32_t khz = 1; khz < 100000; ++khz) ASSERT_EQ(ReadClockEntry(ClockText(khz)).khz, khz) << ClockText(khz);
}

// withInterval shifts the cycle count to bit 12 and up and keeps the other bits 0x80000ABC. 1041
// << 12 is 0x411000, so the recommended word is 0x80411ABC. The tolerated window runs from 99
// below the expected count to 29 above it.
TEST(EepromClock, RefreshNoteAppearsOutsideTheToleratedInterval) {
    const auto withInterval = [](uint32_t cycles) { return 0x80000ABCu | cycles << 12; };
    // 66.666 MHz: 1041 cycles in 15.625 us; 942 to 1070 pass.
    for (const uint32_t fits : {942u, 1041u, 1070u}) EXPECT_FALSE(RefreshIntervalNote(66666, withInterval(fits))) << fits;
    // 0 cycles falls below the window too, so an unset interval also brings the note.
    for (const uint32_t off : {941u, 1071u, 0u}) EXPECT_TRUE(RefreshIntervalNote(66666, withInterval(off))) << off;
    const auto note = RefreshIntervalNote(66666, withInterval(0));
    EXPECT_NE(note->find("                1041 = 15.625 us * 66.666 MHz\n"), std::string::npos) << *note;
    EXPECT_NE(note->find("the value of 0x80411ABC is recommended"), std::string::npos) << *note;
    // Below 100 cycles the lower bound wraps: the note always shows.
    EXPECT_TRUE(RefreshIntervalNote(1000, withInterval(15)));
}

}  // namespace
