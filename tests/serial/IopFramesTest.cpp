/*
 * Checks the text layer of the serial protocol. It covers building command and reply frames and
 * formatting 64-bit addresses from two halves. It also covers reading hex numbers both loosely and
 * strictly, and mapping access widths to command letters.
 */
#include "serial/IopFrames.h"

#include <gtest/gtest.h>

namespace {

TEST(IopFrames, FramesAreThePrefixCommandArgumentAndCr) {
    // A command frame is "~p", the command letter, the argument and a carriage return; a reply
    // frame starts with byte 0x01 instead.
    EXPECT_EQ(iop::BuildFrame('i', "1000"), "~pi1000\r");
    EXPECT_EQ(iop::BuildFrame('!', ""), "~p!\r");
    EXPECT_EQ(iop::BuildReply("1234"), "\x01" "1234\r");
}

// Addresses are lowercase hex without leading zeros, but once a high half is present the low half
// is padded to eight digits, so high 1 and low 0x10 give "1" followed by "00000010".
TEST(IopFrames, AddressesShowTheHighHalfOnlyWhenItIsSet) {
    struct Case {
        uint32_t low, high;
        const char* text;
    };
    for (const Case& c : {Case{0x1000, 0, "1000"}, Case{0, 0, "0"}, Case{0xABCDEF01, 0, "abcdef01"},
                          Case{0x10, 1, "100000010"}, Case{0xFFFFFFFF, 0x12, "12ffffffff"}})
        EXPECT_EQ(iop::FormatAddress(c.low, c.high), c.text) << c.text;
}

// Leading blanks and an optional "0x" are skipped, and reading stops at the first non-hex
// character. Text with no digits gives 0, and a value too large for 64 bits gives all ones.
TEST(IopFrames, NumbersReadLikeAnUnsignedHexConversion) {
    struct Case {
        const char* text;
        uint64_t value;
    };
    for (const Case& c : {Case{"1234", 0x1234}, Case{"  0xAbC", 0xABC}, Case{"ff z", 0xFF}, Case{"", 0},
                          Case{"@", 0}, Case{"0x", 0}, Case{"0xg", 0}, Case{"12\r\x01" "34", 0x12},
                          Case{"123456789", 0x123456789}, Case{"1ffffffffffffffff", ~uint64_t{0}}})
        EXPECT_EQ(iop::ParseNumber(c.text), c.value) << c.text;
}

// The strict form accepts surrounding blanks and leading zeros only. Empty text, a sign, trailing
// text, a lone "0x" or a 64-bit overflow all give nullopt rather than 0.
TEST(IopFrames, AReplyValueMustBeANumberAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<uint64_t> value;
    };
    for (const Case& c : {Case{"1234", 0x1234}, Case{" 0xAbC ", 0xABC}, Case{"0", 0}, Case{"0000000000000000001", 1},
                          Case{"ffffffffffffffff", ~uint64_t{0}}, Case{"", std::nullopt}, Case{" ", std::nullopt},
                          Case{"garbage", std::nullopt}, Case{"ff z", std::nullopt}, Case{"@", std::nullopt},
                          Case{"0x", std::nullopt}, Case{"\x01", std::nullopt}, Case{"12\x01" "34", std::nullopt},
                          Case{"1ffffffffffffffff", std::nullopt}, Case{"-1", std::nullopt}})
        EXPECT_EQ(iop::ParseReplyNumber(c.text), c.value) << c.text;
}

TEST(IopFrames, MemoryCommandsByWidth) {
    // Lowercase letters read and uppercase letters write; widths 1, 2, 4 and 8 map to g, h, i and
    // j. Any other width has no command, and an unknown letter has width 0.
    EXPECT_EQ(iop::ReadCommandFor(1), 'g');
    EXPECT_EQ(iop::ReadCommandFor(2), 'h');
    EXPECT_EQ(iop::ReadCommandFor(4), 'i');
    EXPECT_EQ(iop::WriteCommandFor(8), 'J');
    EXPECT_FALSE(iop::ReadCommandFor(3));
    EXPECT_EQ(iop::WidthOfCommand('H'), 2);
    EXPECT_EQ(iop::WidthOfCommand('k'), 0);
    EXPECT_TRUE(iop::IsWriteCommand('G'));
    EXPECT_FALSE(iop::IsWriteCommand('g'));
}

}  // namespace
