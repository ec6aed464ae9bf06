/*
 * Checks how a board's space-separated identity reply is parsed into a BoardIdentity. It also
 * checks the exact name-to-code lookups for the EEPROM and flash parts, and how VersionText
 * formats the version word.
 */
#include "serial/BoardIdentity.h"

#include <gtest/gtest.h>

#include "access/ChipTypes.h"

namespace {

TEST(BoardIdentity, FifteenFieldsInOrder) {
    const std::string reply =
        "3000000 40000000 1 12346273 10480 Eeprom93CS56 AM29LV040B f00000 9 40010000 2 c 80000 e f";
    BoardIdentity identity;
    // The version word comes from its own parse and is set before the other fields are filled, so
    // the whole-struct comparison covers all fifteen values.
    identity.versionWord = ParseVersionWord(reply).value();
    ParseIdentityFields(reply, identity);
    // The expected values show that "12346273" and "10480" keep only their low 16 bits, giving
    // 0x6273 and 0x0480.
    EXPECT_EQ(identity, (BoardIdentity{0x03000000, 0x40000000, 1, 0x6273, 0x0480, EepromNM93CS56, FlashAM29LV040B,
                                       0xF00000, 9, 0x40010000, 2, 0xC, 0x80000, 0xE, 0xF}));
}

// A reply with only two fields leaves the rest at their defaults; the flash default is
// FlashUnsupported, not FlashNone.
TEST(BoardIdentity, AShortReplyLeavesTheMissingFieldsEmpty) {
    BoardIdentity identity;
    ParseIdentityFields("3000000 40000000", identity);
    EXPECT_EQ(identity.regBaseLow, 0x40000000u);
    EXPECT_EQ(identity.typeCode, 0);
    EXPECT_EQ(identity.eepromCode, EepromNone);
    EXPECT_EQ(identity.flashCode, FlashUnsupported);
}

// A difference in case or one trailing character is enough to miss; "AM29F40", not "AM29F040", is
// the spelling that maps to FlashAM29F040.
TEST(BoardIdentity, NamesAreExactAndCaseSensitive) {
    EXPECT_EQ(EepromCodeFromName("EepromX24042"), EepromType5);
    EXPECT_EQ(EepromCodeFromName("eeprom93cs46"), EepromNone);
    EXPECT_EQ(EepromCodeFromName("Eeprom93CS46x"), EepromNone);
    EXPECT_EQ(FlashCodeFromName("AM29F40"), FlashAM29F040);
    EXPECT_EQ(FlashCodeFromName("AM29F040"), FlashUnsupported);
    EXPECT_EQ(EepromNameFor(EepromX24162), "EepromX24162");
    EXPECT_EQ(FlashNameFor(FlashNone), "");
}

TEST(BoardIdentity, VersionTextHasThreeDigits) {
    // Traced from the two cases: the top byte gives the part before the dot (0x0A is 10), and the
    // next two bytes are appended in decimal (0x0B, 0x0C give "1112"; 0x00, 0x01 give "01").
    EXPECT_EQ(VersionText(0x03000100), "3.01");
    EXPECT_EQ(VersionText(0x0A0B0C00), "10.1112");
}

}  // namespace
