// Offset labels, the hex rule, range sizes and digit grouping.

#include <gtest/gtest.h>

#include "regviews/RegisterText.h"

namespace {

// OffsetLabelText writes the offset in uppercase hex inside "(…h)". It pads to two digits, so 0
// becomes "(00h)". A third digit is kept rather than cut, as 0x1A0 → "(1A0h)" shows.
TEST(RegisterText, OffsetLabelsHaveAtLeastTwoDigits) {
    EXPECT_EQ(OffsetLabelText(0x0C), "(0Ch)");
    EXPECT_EQ(OffsetLabelText(0x1A0), "(1A0h)");
    EXPECT_EQ(OffsetLabelText(0), "(00h)");
}

TEST(RegisterText, HexRule) {
    EXPECT_EQ(ReadHexField("fff00000"), 0xFFF00000u);
    EXPECT_EQ(ReadHexField("3"), 3u);
    // Each string here is rejected: an empty string, a leading space, a "0x" prefix, a non-hex
    // digit and a sign. Streaming `bad` names the failing input in the message.
    for (const char* bad : {"", " 1", "0x10", "12G4", "-1"}) EXPECT_FALSE(ReadHexField(bad)) << bad;
}

struct SizeCase {
    uint32_t range;
    SizeRule rule;
    std::string text;
};

// Each case pairs a raw range dword and the rule for its space with the expected size. The
// expected texts equal the negation of the masked range: 0xFFF00008 loses bits 3:0 to give
// 0xFFF00000, whose negation 0x00100000 is 1,048,576. A range of 0 gives "0".
TEST(RegisterText, RangeSizesInGroupedDecimal) {
    const SizeCase cases[] = {
        {0, SizeRule::Range, "0"},
        {0xFFFF0000, SizeRule::Range, "65,536"},
        {0xFFF00008, SizeRule::Range, "1,048,576"},  // memory: bits 3:0 dropped
        {0xFFFFFF01, SizeRule::Range, "256"},        // I/O: bits 1:0 dropped
        {0xFFFFF801, SizeRule::RomRange, "2,048"},   // ROM: bits 9:0 dropped
        {0xFFFF8FFF, SizeRule::DirectMasterRange, "65,536"},
        {0x80000000, SizeRule::Range, "2147,483,648"},  // ten digits: at most two commas
        {0xFFFFFFF0, SizeRule::Range, "16"},
    };
    // std::hex makes a failure report the range dword in hex, matching how the cases are written.
    for (const SizeCase& c : cases) EXPECT_EQ(GroupedDecimal(RangeSize(c.range, c.rule)), c.text) << std::hex << c.range;
}

TEST(RegisterText, LabelsOnOneLine) {
    EXPECT_EQ(OneLineLabel("Serial EEPROM\nWrite-Protected\nAddress"), "Serial EEPROM Write-Protected Address");
    // A "\n\r" pair collapses to one space, the same as a single "\n".
    EXPECT_EQ(OneLineLabel("Interrupt Control/Status\n\rSerial EEPOM"), "Interrupt Control/Status Serial EEPOM");
}

}  // namespace
