/*
 * Tests the device-configuration page. Free functions map between a DeviceRecord and the
 * list-entry fields shown for it, and they validate the flash base and the add dialog's hex IDs.
 * CDevConfigModel lists one entry per vendor and device identity from the scan, and it stores
 * edits into the property list when the page is left or another entry is selected. It also adds
 * and removes entries. Bad input is reported through the prompter, and StoreFields then returns
 * false. The page tests run on five boards, two of which share an identity.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "access/DeviceScan.h"
#include "app/DeviceConfigModel.h"

namespace {

// Board entry n stores board type n and a chip: entries 0 and 1 give none, 2 and 3 the 6275, 4 the
// Q620, 5 and 7 the 6273, 8 and 11 the 6271; entry 12 is stored as board type 0 and shown back as
// entry 0.
TEST(DeviceConfigMappings, BoardEntriesStoreBoardAndChipType) {
    struct Case {
        int entry;
        uint32_t boardType;
        uint32_t chip;
    };
    const Case cases[] = {{0, 0, ChipNone},  {1, 1, ChipNone},  {2, 2, Chip6275},  {3, 3, Chip6275},
                          {4, 4, ChipQ620},  {5, 5, Chip6273},  {7, 7, Chip6273},  {8, 8, Chip6271},
                          {11, 11, Chip6271}, {12, 0, ChipNone}};
    ScriptedPrompter prompter;
    for (const Case& c : cases) {
        // Starting from a default record's fields keeps every other entry valid, so only the board
        // entry varies.
        DeviceConfigFields fields = FieldsFromRecord(DeviceRecord{});
        fields.boardEntry = c.entry;
        DeviceRecord record;
        ASSERT_TRUE(StoreFields(fields, record, prompter));
        EXPECT_EQ(record.boardType, c.boardType) << c.entry;
        EXPECT_EQ(record.chipType, c.chip) << c.entry;
        EXPECT_EQ(FieldsFromRecord(record).boardEntry, c.entry == 12 ? 0 : c.entry);
    }
}

TEST(DeviceConfigMappings, ListEntriesAndStoredValuesRoundTrip) {
    struct Case {
        int entry;
        uint32_t eeprom;
        uint16_t image;
    };
    // Entry n picks the n-th EEPROM type and, for entries 0 to 4, the n-th image format for both
    // RAM and ROM; entries 5 and 6 have no format and use entry 0, which stores ImageNone.
    const Case cases[] = {{0, EepromNone, ImageNone},       {1, EepromNM93CS46, ImageBinary},
                          {2, EepromNM93CS56, ImageCoff},   {3, EepromNM93CS66, ImageElf},
                          {4, EepromX24012, ImageSrec},     {5, EepromX24022, ImageNone},
                          {6, EepromX24162, ImageNone}};
    ScriptedPrompter prompter;
    for (const Case& c : cases) {
        DeviceConfigFields fields = FieldsFromRecord(DeviceRecord{});
        fields.eepromEntry = c.entry;
        fields.ramFormatEntry = c.entry <= 4 ? c.entry : 0;
        fields.romFormatEntry = fields.ramFormatEntry;
        DeviceRecord record;
        ASSERT_TRUE(StoreFields(fields, record, prompter));
        EXPECT_EQ(record.eepromType, c.eeprom) << c.entry;
        EXPECT_EQ(record.ramImageFormat, c.image) << c.entry;
        EXPECT_EQ(record.romImageFormat, c.image) << c.entry;
        EXPECT_EQ(FieldsFromRecord(record).eepromEntry, c.entry);
    }
    // Stored values that have no list entry show as entry 0, and with no flash entry the base
    // shows as FFFFFFFF.
    DeviceRecord odd;
    odd.eepromType = EepromType5;
    odd.flashType = 9;
    odd.flashAccess = 3;
    const DeviceConfigFields shown = FieldsFromRecord(odd);
    EXPECT_EQ(shown.eepromEntry, 0) << "a value without an entry shows (None)";
    EXPECT_EQ(shown.flashEntry, 0);
    EXPECT_EQ(shown.flashAccessEntry, 0);
    EXPECT_EQ(shown.flashBase, "FFFFFFFF");
}

TEST(DeviceConfigMappings, FlashBaseMustBeHexWhileAFlashIsChosen) {
    ScriptedPrompter prompter;
    DeviceRecord record;
    DeviceConfigFields fields = FieldsFromRecord(record);
    // Flash entry 2 stores flash type 2, and the base text is parsed as hex, so "FFF00000" becomes
    // 0xFFF00000.
    fields.flashEntry = 2;
    fields.flashBase = "FFF00000";
    ASSERT_TRUE(StoreFields(fields, record, prompter));
    EXPECT_EQ(record.flashBase, 0xFFF00000u);
    EXPECT_EQ(record.flashType, 2u);

    // 'G' is not a hex digit, so StoreFields refuses, shows the error and leaves the typed text in
    // the field.
    fields.flashBase = "12G4";
    EXPECT_FALSE(StoreFields(fields, record, prompter));
    EXPECT_EQ(prompter.Shown().back(), "ERROR: Flash base address is not valid Hex value.");
    EXPECT_EQ(fields.flashBase, "12G4") << "the input stays for correction";

    // With no flash chosen, the base text is ignored even when it is invalid or empty: the record
    // gets 0xFFFFFFFF and the field is rewritten to "FFFFFFFF".
    for (const char* text : {"12G4", ""}) {
        fields.flashEntry = 0;
        fields.flashBase = text;
        ASSERT_TRUE(StoreFields(fields, record, prompter));
        EXPECT_EQ(record.flashBase, 0xFFFFFFFFu) << text;
        EXPECT_EQ(fields.flashBase, "FFFFFFFF") << text;
    }
}

// An empty or non-hex value in only one ID gives the single-ID message; "zz" and an empty device
// ID together give the both-IDs message, so an empty ID counts as non-hex.
TEST(DeviceConfigMappings, AddDialogNamesWhatIsWrong) {
    EXPECT_EQ(AddDeviceProblem("A273", "5E2D"), std::nullopt);
    EXPECT_EQ(AddDeviceProblem("", "5E2D"), "You entered a non-hex value, please enter a hex number again!");
    EXPECT_EQ(AddDeviceProblem("A273", "5X"), "You entered a non-hex value, please enter a hex number again!");
    EXPECT_EQ(AddDeviceProblem("zz", ""), "You have entered non-hex values in both IDs,\nPlease enter the correct number again!");
}

// Puts a second 0xA273 board at slot 9 right after the first, so the bus holds five boards but
// only four identities.
class DevConfigPage : public ::testing::Test {
protected:
    DevConfigPage() : f(Boards()) { f.Start(); }
    static std::vector<FakeBoardsApi::Board> Boards() {
        auto boards = AppFixture::FourBoards();
        // A second board of the first board's identity, next to it on the bus.
        boards.insert(boards.begin() + 1, FakeBoardsApi::MakeBoard(Chip6273, 0xA273, 9));
        return boards;
    }
    CDevConfigModel Model() { return CDevConfigModel(f.Ctx(), f.app->Doc()); }
    AppFixture f;
};

// Only the first board of each identity gets an entry. OpenDevice index 3 is the fourth board on
// the bus, 0xA620, which is entry 2 because the duplicate board has no entry of its own.
TEST_F(DevConfigPage, OpeningTakesTheScannedDevicesOncePerIdentity) {
    CDevConfigModel model = Model();
    model.Open();
    EXPECT_EQ(model.Entries(), (std::vector<std::string>{"5E2D A273", "5E2D A271", "5E2D A620", "5E2D A275"}));
    EXPECT_EQ(f.Ctx().m_propList.Count(), 4u);
    EXPECT_EQ(model.Selected(), 0) << "the open device's entry";

    OpenDevice(f.Ctx(), 3);
    model.Open();
    EXPECT_EQ(model.Selected(), 2);
}

// With no devices there is no selection (-1), and leaving stores nothing and shows no message.
TEST_F(DevConfigPage, BlankPageWithoutDevicesLetsTheUserLeave) {
    AppFixture empty;
    empty.Start();
    CDevConfigModel model(empty.Ctx(), empty.app->Doc());
    model.Open();
    EXPECT_TRUE(model.Entries().empty());
    EXPECT_EQ(model.Selected(), -1);
    DeviceConfigFields fields = model.Shown();
    EXPECT_TRUE(model.Leave(fields));
    EXPECT_TRUE(empty.Ctx().m_propList.Empty()) << "nothing to store, no record invented";
    EXPECT_TRUE(empty.prompter.Shown().empty());
}

// Leaving writes entry 0's fields into record 0 and reopens the open device once so it takes the
// new flash base, and it resets the match state to -1. Board entry 4 gives the Q620 chip, as in
// the mapping table.
TEST_F(DevConfigPage, LeavingStoresTheEntryAndReopensTheCurrentDevice) {
    CDevConfigModel model = Model();
    model.Open();
    const int opensBefore = f.fakeApi->opens;
    DeviceConfigFields fields = model.Shown();
    fields.flashEntry = 3;
    fields.flashBase = "00F80000";
    fields.boardEntry = 4;
    ASSERT_TRUE(model.Leave(fields));
    const DeviceRecord& stored = *f.Ctx().m_propList.At(0);
    EXPECT_EQ(stored.flashType, 3u);
    EXPECT_EQ(stored.flashBase, 0x00F80000u);
    EXPECT_EQ(stored.chipType, ChipQ620) << "the board entry decides, whatever the device is";
    EXPECT_FALSE(f.Ctx().m_propsChanged) << "leaving alone is no change";
    EXPECT_EQ(f.fakeApi->opens, opensBefore + 1) << "the open device takes its new settings";
    EXPECT_EQ(f.Ctx().m_device.flashBase, 0x00F80000u);
    EXPECT_EQ(f.Ctx().m_matchState, -1);
}

// SelectEntry stores the entry being left before it moves: EEPROM entry 6 lands in record 0 as
// X24162 and marks the properties changed, unlike Leave. If storing fails, here on an invalid
// flash base, the move is refused.
TEST_F(DevConfigPage, SwitchingEntriesKeepsTheEditsOfTheEntryLeft) {
    CDevConfigModel model = Model();
    model.Open();
    DeviceConfigFields fields = model.Shown();
    fields.eepromEntry = 6;
    ASSERT_TRUE(model.SelectEntry(1, fields));
    EXPECT_EQ(f.Ctx().m_propList.At(0)->eepromType, EepromX24162);
    EXPECT_TRUE(f.Ctx().m_propsChanged);

    fields = model.Shown();
    fields.flashEntry = 2;
    fields.flashBase = "nothex";
    EXPECT_FALSE(model.SelectEntry(2, fields));
    EXPECT_EQ(model.Selected(), 1) << "a refused entry stays selected";
}

// Adding an identity that is already listed only selects its entry (A620 at 2). A new identity
// appends an entry, padded to four hex digits per ID, with default fields; its record joins the
// property list only on Leave.
TEST_F(DevConfigPage, AddAppendsOnLeaveOrSelectsAnExistingEntry) {
    CDevConfigModel model = Model();
    model.Open();
    DeviceConfigFields fields = model.Shown();
    ASSERT_TRUE(model.Add("5E2D", "A620", fields));
    EXPECT_EQ(f.prompter.Shown().back(), "Vendor ID and Device ID already exists in property list!");
    EXPECT_EQ(model.Selected(), 2);
    EXPECT_EQ(model.Entries().size(), 4u);

    fields = model.Shown();
    ASSERT_TRUE(model.Add("12", "34", fields));
    EXPECT_EQ(model.Entries().back(), "0012 0034");
    EXPECT_EQ(model.Selected(), 4);
    EXPECT_EQ(f.Ctx().m_propList.Count(), 4u) << "the record joins on leaving";
    fields = model.Shown();
    EXPECT_EQ(fields, FieldsFromRecord(DeviceRecord{}));
    ASSERT_TRUE(model.Leave(fields));
    ASSERT_EQ(f.Ctx().m_propList.Count(), 5u);
    EXPECT_EQ(f.Ctx().m_propList.At(4)->vendorId, 0x12u) << "IDs typed short are kept, not lost";
    EXPECT_EQ(f.Ctx().m_propList.At(4)->deviceId, 0x34u);
}

// Each removal takes the selected entry and selects entry 0, so three removals out of four leave
// only A275, and Remove refuses to delete that last one.
TEST_F(DevConfigPage, RemoveKeepsTheLastEntry) {
    CDevConfigModel model = Model();
    model.Open();
    for (int left = 4; left > 1; --left) {
        ASSERT_TRUE(model.Remove());
        EXPECT_EQ(model.Selected(), 0);
    }
    EXPECT_EQ(model.Entries(), (std::vector<std::string>{"5E2D A275"}));
    EXPECT_FALSE(model.Remove());
    EXPECT_EQ(f.prompter.Shown().back(), "Can not delete all devices.");
    EXPECT_EQ(f.Ctx().m_propList.Count(), 1u);

    DeviceConfigFields fields = model.Shown();
    ASSERT_TRUE(model.Add("5E2D", "0001", fields));
    // An entry that was added but not yet stored has no record, so Remove fails with a different
    // message.
    EXPECT_FALSE(model.Remove()) << "an entry not yet stored has no record";
    EXPECT_EQ(f.prompter.Shown().back(), "ERROR: Unable to remove the device from the list.");
}

}  // namespace
