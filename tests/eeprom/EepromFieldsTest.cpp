// Field texts, offset labels and entries as the utility and tarvik-eeprom
// show and take them.

#include <gtest/gtest.h>

#include <algorithm>

#include "eeprom/EepromFields.h"
#include "eeprom/EepromMembers.h"

namespace {

// Returns the first entry with the given EEPROM offset. A miss is recorded as a test failure, with
// the offset in hex.
const EepromEntry& EntryAt(const std::vector<EepromEntry>& entries, uint16_t offset) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const EepromEntry& e) { return e.eepromOffset == offset; });
    EXPECT_NE(found, entries.end()) << std::hex << offset;
    return *found;
}

// Mapping labels can differ from EEPROM offsets. The 6273 entry at 00h is labelled 02h in Mapping,
// and the Q620 clock at 100h has no mapping offset, while its 60h entry maps to 100h.
TEST(EepromFields, OffsetLabelsInEitherDisplay) {
    const auto e6273 = ShownEntries(Chip6273);
    EXPECT_EQ(EntryOffsetLabel(EntryAt(e6273, 0x00), OffsetDisplay::Eeprom), "(00h)");
    EXPECT_EQ(EntryOffsetLabel(EntryAt(e6273, 0x00), OffsetDisplay::Mapping), "(02h)");
    const auto e6271 = ShownEntries(Chip6271);
    EXPECT_EQ(EntryAt(e6271, 0x44).label, "Subsystem Dev ID");
    EXPECT_EQ(EntryAt(e6271, 0x46).label, "Subsytem Ven ID");
    EXPECT_EQ(EntryOffsetLabel(EntryAt(e6271, 0x46), OffsetDisplay::Eeprom), "(46h)");
    const auto q620 = ShownEntries(ChipQ620);
    EXPECT_EQ(EntryOffsetLabel(EntryAt(q620, 0x100), OffsetDisplay::Eeprom), "(100h)");
    EXPECT_EQ(EntryOffsetLabel(EntryAt(q620, 0x100), OffsetDisplay::Mapping), "(------)");
    EXPECT_EQ(EntryOffsetLabel(EntryAt(q620, 0x60), OffsetDisplay::Mapping), "(100h)");
}

// The 6275 leaves out the words at 06h and 10h, which leaves 36 shown entries.
TEST(EepromFields, The6275HidesItsPaddingWords) {
    const auto entries = ShownEntries(Chip6275);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const EepromEntry& e) { return e.eepromOffset == 0x06 || e.eepromOffset == 0x10; }), 0);
    EXPECT_EQ(entries.size(), 36u);
}

// A field shows two upper-case hex digits per byte, padded with zeros. The 3-byte value 0x068000
// shows as "068000".
TEST(EepromFields, TextsFollowTheFieldWidths) {
    EepromImage image(0x58);
    image.SetField(0x00, 2, 0x6273);
    image.SetField(0x04, 3, 0x068000);
    image.SetField(0x07, 1, 0x0B);
    image.SetField(0x0C, 4, 0xDEADBEEF);
    const auto entries = ShownEntries(Chip6273);
    EXPECT_EQ(EntryText(EntryAt(entries, 0x00), image), "6273");
    EXPECT_EQ(EntryText(EntryAt(entries, 0x04), image), "068000");
    EXPECT_EQ(EntryText(EntryAt(entries, 0x07), image), "0B");
    EXPECT_EQ(EntryText(EntryAt(entries, 0x0C), image), "DEADBEEF");
}

// SetEntryFromText returns nothing on success and a complaint otherwise, and a refused text leaves
// the image unchanged. Lower-case digits are accepted.
TEST(EepromFields, SetFromTextRefusesWhatDoesNotFit) {
    EepromImage image(0x58);
    const auto entries = ShownEntries(Chip6273);
    const EepromEntry& revision = EntryAt(entries, 0x07);
    EXPECT_FALSE(SetEntryFromText(image, revision, "0a"));
    EXPECT_EQ(image.Field(0x07, 1), 0x0Au);
    // "000FF" is the value 0xFF, which fits in 8 bits once the leading zeros are dropped.
    EXPECT_FALSE(SetEntryFromText(image, revision, "000FF")) << "leading zeros do not count";
    // "100" needs 9 bits and "1FFFFFFFF" 33, while "G1" and "" are not hex at all.
    for (const char* bad : {"100", "G1", "", "1FFFFFFFF"}) {
        const EepromImage before = image;
        const auto complaint = SetEntryFromText(image, revision, bad);
        ASSERT_TRUE(complaint) << bad;
        EXPECT_EQ(image, before);
    }
    EXPECT_EQ(*SetEntryFromText(image, revision, "xyz"), "You entered a non-hex value, please enter a hex number again!");
    EXPECT_EQ(*SetEntryFromText(image, revision, "100"), "The value 100 does not fit the 8-bit field at EEPROM offset 07h.");
    // Even the 32-bit field at 0Ch refuses a 33-bit value rather than clamping it.
    EXPECT_TRUE(SetEntryFromText(image, EntryAt(entries, 0x0C), "1FFFFFFFF")) << "saturation is no way round the width";

    EepromImage q620(0x104);
    const auto clock = EntryAt(ShownEntries(ChipQ620), 0x100);
    // Clock entries take decimal MHz and store them digit by digit: "40.03" becomes 0x00040030.
    EXPECT_FALSE(SetEntryFromText(q620, clock, "40.03"));
    EXPECT_EQ(q620.Field(0x100, 4), 0x00040030u);
    EXPECT_TRUE(SetEntryFromText(q620, clock, "100"));
}

// File bytes are little-endian: 73 62 becomes word 6273 and 2D 5E becomes 5E2D. Each line holds
// the EEPROM offset, mapping offset, label and text, separated by tabs, and the 28 newlines mean
// one line per shown 6273 entry.
TEST(EepromFields, ListingHasOneTabbedLinePerField) {
    EepromImage image(0x58);
    std::vector<uint8_t> file(0x58, 0);
    file[0] = 0x73;
    file[1] = 0x62;
    file[2] = 0x2D;
    file[3] = 0x5E;
    image.SetFileBytes(file);
    const std::string listing = EepromListing(Chip6273, image);
    EXPECT_EQ(listing.rfind("(00h)\t(02h)\tDevice ID\t6273\n(02h)\t(00h)\tVendor ID\t5E2D\n", 0), 0u) << listing;
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 28);
}

// Checks three rules: every shown entry's group has a caption, every detail points at a 4-byte
// entry, and ChipNone has no member.
TEST(EepromMembers, EveryChipHasAMemberAndEveryDetailAField) {
    for (const ChipType chip : {Chip6271, Chip6273, ChipQ620, Chip6275}) {
        const EepromMember* member = EepromMemberFor(chip);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->chip, chip);
        const auto entries = ShownEntries(chip);
        for (const EepromEntry& entry : entries)
            EXPECT_FALSE(member->groupCaptions[static_cast<size_t>(entry.group)].empty()) << member->title;
        for (const EepromDetail& detail : member->details) {
            const EepromEntry& entry = EntryAt(entries, detail.eepromOffset);
            EXPECT_EQ(entry.bytes, 4) << "details edit long words";
        }
    }
    EXPECT_EQ(EepromMemberFor(ChipNone), nullptr);
}

}  // namespace
