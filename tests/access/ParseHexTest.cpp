// Hexadecimal text as users type it, and as the program shows it.

#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

#include "access/HexFormat.h"
#include "access/ParseHex.h"

namespace {

// A failed parse leaves the value as it was (still 7); a leading space is refused, letter case
// does not matter, and an overflowing number saturates at 0xFFFFFFFF rather than wrapping.
TEST(ParseHex, AcceptsOnlyHexDigitsAndSaturates) {
    uint32_t value = 7;
    EXPECT_FALSE(ParseHex("", 16, value));
    EXPECT_FALSE(ParseHex("1g", 16, value));
    EXPECT_FALSE(ParseHex(" 1", 16, value));
    EXPECT_EQ(value, 7u);
    ASSERT_TRUE(ParseHex("aBc", 16, value));
    EXPECT_EQ(value, 0xABCu);
    ASSERT_TRUE(ParseHex("100000000", 16, value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    // Other bases stop at the first digit they lack.
    ASSERT_TRUE(ParseHex("19a", 10, value));
    EXPECT_EQ(value, 19u);
}

TEST(ParseHex, FieldRuleTakesUpToEightDigitsAndRefusesTheRest) {
    EXPECT_EQ(ReadHexField("5e2D"), 0x5E2Du);
    EXPECT_EQ(ReadHexField("FFFFFFFF"), 0xFFFFFFFFu);
    // An empty field, a 0x prefix, a trailing space and a non-hex letter are all refused.
    for (const char* bad : {"", "0x10", "12 ", "G"}) EXPECT_EQ(ReadHexField(bad), std::nullopt) << bad;
}

TEST(HexFormat, PadsToTheDigitsAskedAndGrowsBeyondThem) {
    EXPECT_EQ(Hex(0xA, 4), "000A");
    // The digit count is a minimum: a value needing five digits keeps all five.
    EXPECT_EQ(Hex(0x12345, 2), "12345");
    EXPECT_EQ(Hex(0, 1), "0");
    EXPECT_EQ(Hex(0xDEADBEEF, 8), "DEADBEEF");
}

// kHexPairs holds two upper-case characters per byte value, and WriteHexDigits writes exactly the
// asked count, keeping the low digits.
TEST(HexFormat, EveryBytePairAndDigitCountAgreesWithPrintf) {
    char expected[16];
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::snprintf(expected, sizeof expected, "%02X", byte);
        EXPECT_EQ(std::string_view(&kHexPairs[2 * byte], 2), expected) << byte;
    }
    for (const uint32_t value : {0u, 0x5u, 0x80u, 0x1234u, 0xFEDCBA98u, 0xFFFFFFFFu}) {
        for (int digits = 1; digits <= 8; ++digits) {
            char text[8];
            const char* end = WriteHexDigits(text, value, digits);
            // The mask is built only below eight digits, because shifting a 32-bit 1 by 32 is
            // undefined.
            std::snprintf(expected, sizeof expected, "%0*X", digits, digits == 8 ? value : value & ((1u << (4 * digits)) - 1));
            EXPECT_EQ(std::string_view(text, static_cast<size_t>(end - text)), expected) << value << " in " << digits;
        }
    }
}

}  // namespace
