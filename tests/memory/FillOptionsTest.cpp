// The fill dialog's fields: hexadecimal values, a pattern cut at blanks.

#include <gtest/gtest.h>

#include "access/ParseHex.h"
#include "memory/MemoryFill.h"

namespace {

// Builds count pattern values, each "1" followed by a blank, to probe the 32-value limit.
std::string Values(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += "1 ";
    return text;
}

// Every numeric field is read as hex: "ff" is 255 and "100" is 256. The unreadable "zz" pattern
// does no harm outside pattern mode.
TEST(FillOptions, FieldsAreHexadecimal) {
    const FillReading read = ReadFillOptions({FillMode::Sequential, "10", "ff", "100", "zz"});
    ASSERT_TRUE(read.options);
    EXPECT_EQ(read.options->start, 0x10u);
    EXPECT_EQ(read.options->increment, 0xFFu);
    EXPECT_EQ(read.options->size, 0x100u);
    EXPECT_TRUE(read.options->pattern.empty()) << "the pattern counts only in pattern mode";
}

// Spaces and tabs separate values, and leading and trailing blanks yield no empty values. Exactly
// 32 values are still accepted.
TEST(FillOptions, PatternIsCutAtBlanks) {
    const FillReading read = ReadFillOptions({FillMode::Pattern, "0", "0", "8", "  AA \t 55   "});
    ASSERT_TRUE(read.options) << read.complaint;
    EXPECT_EQ(read.options->pattern, (std::vector<uint32_t>{0xAA, 0x55}));
    EXPECT_EQ(ReadFillOptions({FillMode::Pattern, "0", "0", "8", Values(32)}).options->pattern.size(), 32u);
}

// Any field that is not bare hex gets the shared non-hex message. That includes an empty start
// field and the "0x" prefix. A blank-only pattern and 33 values each have a message of their own.
TEST(FillOptions, BadFieldsAreRefused) {
    const std::string nonHex(kNonHexMessage);
    const std::pair<FillFields, std::string> cases[] = {
        {{FillMode::Random, "", "0", "10", "0"}, nonHex},
        {{FillMode::Random, "0", "1g", "10", "0"}, nonHex},
        {{FillMode::Sequential, "0", "1", "0x10", "0"}, nonHex},
        {{FillMode::Pattern, "0", "0", "10", "AA 5Z"}, nonHex},
        {{FillMode::Pattern, "0", "0", "10", "   "}, "Please enter at least one pattern value."},
        {{FillMode::Pattern, "0", "0", "10", Values(33)}, "A pattern holds at most 32 values; please enter fewer."},
    };
    for (const auto& [fields, complaint] : cases) {
        const FillReading read = ReadFillOptions(fields);
        EXPECT_FALSE(read.options) << fields.pattern;
        EXPECT_EQ(read.complaint, complaint) << fields.pattern;
    }
}

// Next wraps values to the unit width. A sequential fill of bytes steps 0xFE+1 to 0xFF, then wraps
// to 0x00. Pattern values are cut to the unit and cycle, so 0x12345678 in 2-byte units gives
// 0x5678. For random fill, ORing 64 four-byte values reaching 0xFFFFFFFF shows both halves vary,
// and one-byte values never exceed 0xFF.
TEST(FillValues, EachModeCutToTheUnit) {
    FillOptions sequential{FillMode::Sequential, 0xFE, 1, 0, {}};
    FillValues bytes(sequential, 1);
    EXPECT_EQ(bytes.Next(), 0xFFu);  // start + increment first
    EXPECT_EQ(bytes.Next(), 0x00u);
    EXPECT_EQ(bytes.Next(), 0x01u);

    FillOptions pattern{FillMode::Pattern, 0, 0, 0, {0x12345678, 0x55}};
    FillValues words(pattern, 2);
    EXPECT_EQ(words.Next(), 0x5678u);
    EXPECT_EQ(words.Next(), 0x55u);
    EXPECT_EQ(words.Next(), 0x5678u);

    FillOptions random{FillMode::Random, 0, 0, 0, {}};
    FillValues longs(random, 4), narrow(random, 1);
    uint32_t seen = 0;
    for (int i = 0; i < 64; ++i) {
        seen |= longs.Next();
        EXPECT_LE(narrow.Next(), 0xFFu);
    }
    EXPECT_EQ(seen, 0xFFFFFFFFu) << "both halves of a long are random";
}

}  // namespace
