// The EEPROM utility's model on the simulated board in PCI mode, on the
// emulated board in serial mode, and as the file utility.

#include "eeprom/EepromEditor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "SimulatedBoard.h"
#include "eeprom/EepromClock.h"
#include "eeprom/EepromDevice.h"
#include "eeprom/EepromFile.h"
#include "regviews/BitFieldModel.h"
#include "serial/EmulatedBoard.h"
#include "support/RecordingFrame.h"

namespace {

// The exact prompt text the editor shows for an entry it cannot parse as hex. It is compared
// verbatim, so a change to the editor's wording must be copied here.
constexpr const char* kNonHex = "You entered a non-hex value, please enter a hex number again!";
// The first message of a failed PCI read. For the 6273 a second message naming the chip revision
// follows it, as the revision test below checks.
constexpr const char* kPciReadFailed = "ERROR: Unable to read from Serial EEPROM.";

// Returns the index of the first field whose eepromOffset matches. On no match it records a
// non-fatal failure and returns 0, so the calling test goes on with field 0 and any later results
// in that test mean nothing.
size_t FieldAt(const EepromEditor& editor, uint16_t offset) {
    for (size_t i = 0; i < editor.FieldCount(); ++i)
        if (editor.Field(i).eepromOffset == offset) return i;
    ADD_FAILURE() << "no field at " << std::hex << offset;
    return 0;
}

// Runs the same read, edit and write round trip in PCI mode on all four chips. The checked word
// sits at 0xD6 on the Q620 and at 0x02 on the others, and every simulated board holds 5E2D there.
TEST(EepromEditor, ShowsTheDevicesImageAndWritesTheEditedOne) {
    for (const ChipType chip : {Chip6271, Chip6273, ChipQ620, Chip6275}) {
        SCOPED_TRACE(ChipLabel(chip));
        SimulatedBoard board(chip);
        ASSERT_EQ(board.Ctx().m_mode, ModePci);
        RecordingFrame frame;
        // The frame collects the notes the editor posts after a write.
        board.Ctx().SetFrame(&frame);
        EepromEditor editor(chip, board.Ctx());
        ASSERT_TRUE(editor.Open());
        editor.Initialise();
        // No prompt means the read succeeded and raised no warning.
        EXPECT_TRUE(board.prompter.Shown().empty());
        EXPECT_EQ(editor.LastImage().Words(), board.Chip().Eeprom());
        const size_t id = FieldAt(editor, chip == ChipQ620 ? 0xD6 : 0x02);
        EXPECT_EQ(editor.Text(id), "5E2D");
        editor.SetText(id, "1234");
        // A successful Write has to store the edited field and refresh LastImage so that it
        // matches the chip again. It must also post exactly one note.
        const EepromWriteOutcome outcome = editor.Write();
        EXPECT_TRUE(outcome.written);
        EXPECT_EQ(board.Chip().EepromField(editor.Field(id).eepromOffset, 2), 0x1234u);
        EXPECT_EQ(editor.LastImage().Words(), board.Chip().Eeprom());
        EXPECT_EQ(frame.Notes(), std::vector<std::string>{"EEPROM written and verified"});
        // The frame is destroyed before the board, since it was declared later. Clearing it here
        // keeps the board's context from holding a pointer to a dead frame while the board is torn
        // down.
        board.Ctx().SetFrame(nullptr);
    }
}

// The observer overwrites the word right after the write lands. The read-back compare must then
// report the failure, and no success note may appear.
TEST(EepromEditor, AnEepromThatDoesNotKeepTheImageIsNoSuccess) {
    SimulatedBoard board(Chip6273);
    RecordingFrame frame;
    board.Ctx().SetFrame(&frame);
    EepromEditor editor(Chip6273, board.Ctx());
    ASSERT_TRUE(editor.Open());
    editor.Initialise();
    board.Chip().SetEepromWriteObserver([&](const EepromImage&) {
        board.Chip().SetEepromField(0x02, 2, 0xFFFF);  // a cell that does not take the write
        return std::optional<std::string>();
    });
    editor.SetText(FieldAt(editor, 0x02), "1234");
    EXPECT_FALSE(editor.Write().written);
    ASSERT_EQ(board.prompter.Shown().size(), 1u);
    EXPECT_EQ(board.prompter.Shown()[0],
              "ERROR: The EEPROM does not hold what was written:\nEEPROM offset 02h reads FFFF where 1234 was written (word 1)");
    EXPECT_TRUE(frame.Notes().empty());
    board.Ctx().SetFrame(nullptr);
}

// Fields are checked in order, so the empty status field at 0x04 fails before the non-hex range
// field at 0x28. Each failed Write shows one prompt and leaves the chip alone.
TEST(EepromEditor, AnEmptyOrNonHexFieldBlocksTheWrite) {
    SimulatedBoard board(Chip6275);
    EepromEditor editor(Chip6275, board.Ctx());
    ASSERT_TRUE(editor.Open());
    editor.Initialise();
    const auto before = board.Chip().Eeprom();
    const size_t status = FieldAt(editor, 0x04);
    const size_t range = FieldAt(editor, 0x28);

    editor.SetText(range, "12G4");
    editor.SetText(status, "");
    EepromWriteOutcome outcome = editor.Write();
    EXPECT_FALSE(outcome.written);
    EXPECT_FALSE(outcome.focusField) << "the empty field comes first and keeps the focus where it is";
    // With the status field fixed, the range field's "12G4" is now the first failure. This time
    // the focus moves to that field.
    editor.SetText(status, "0290");
    outcome = editor.Write();
    EXPECT_EQ(outcome.focusField, range);
    // An empty entry and a bad digit get the same non-hex prompt.
    EXPECT_EQ(board.prompter.Shown(), (std::vector<std::string>{kNonHex, kNonHex}));
    EXPECT_EQ(board.Chip().Eeprom(), before);

    // Save As still writes, with 0 for the bad field.
    const std::string path = ::testing::TempDir() + "/tarvik-6275-" + std::to_string(getpid()) + ".eep";
    // Bad texts do not block SaveFile. Both the empty status field and "12G4" are stored as 0.
    editor.SetText(status, "");
    ASSERT_TRUE(editor.SaveFile(path));
    const EepromFileRead saved = ReadEepromFile(path, Chip6275);
    ASSERT_TRUE(saved.image);
    EXPECT_EQ(saved.image->Field(0x04, 2), 0u);
    EXPECT_EQ(saved.image->Field(0x28, 4), 0u);
    EXPECT_EQ(saved.image->Field(0x06, 2), 0u) << "a word the view does not show is written as 0";
    std::filesystem::remove(path);
}

// The byte at config offset 0x08, the PCI Revision ID, picks the second message. 0x0A gets the Rev
// AA text, 0x0B a plain one, and any other value a text that quotes it.
TEST(EepromEditor, The6273NamesItsRevisionWhenTheReadFails) {
    struct Case {
        uint8_t revision;
        std::string message;
    };
    const Case cases[] = {
        {0x0A, "ERROR: Unable to read EEPROM - possibly due to unreliable VPD access in 6273 Rev AA."},
        {0x0B, "ERROR: Unable to read EEPROM."},
        {0x07, "ERROR: Unable to read EEPROM.\n\nThe PCI Revision ID register informs the software of the\n6273 "
               "revision.  This should be 0xA for Rev AA and 0xB for Rev AB.The current value of the Revision ID is "
               "0x07.  If possible, pleaseprogram the default value to match the 6273 chip revision."},
    };
    for (const Case& c : cases) {
        SimulatedBoard board(Chip6273);
        board.Chip().Config().SetByte(0x08, c.revision);
        // With the EEPROM absent the read fails. For the 6273, Open still succeeds and the failure
        // only shows in Initialise.
        board.Chip().SetEepromPresent(false);
        EepromEditor editor(Chip6273, board.Ctx());
        ASSERT_TRUE(editor.Open()) << "the 6273 reads after opening";
        editor.Initialise();
        // The generic PCI read failure comes first and the revision-specific text second.
        EXPECT_EQ(board.prompter.Shown(), (std::vector<std::string>{kPciReadFailed, c.message}));
        EXPECT_EQ(editor.Text(0), "") << "the fields stay empty";
    }
}

// For the Q620 and the 6275, Open does the read itself. With no EEPROM, Open fails and only the
// generic message is shown.
TEST(EepromEditor, ViewsThatReadFirstDoNotOpenWithoutAnImage) {
    for (const ChipType chip : {ChipQ620, Chip6275}) {
        SimulatedBoard board(chip);
        board.Chip().SetEepromPresent(false);
        EepromEditor editor(chip, board.Ctx());
        EXPECT_FALSE(editor.Open());
        EXPECT_EQ(board.prompter.Shown(), std::vector<std::string>{kPciReadFailed}) << "no message of the view's own";
    }
}

TEST(EepromEditor, AnUnsupportedTypeAsksFirst) {
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        SimulatedBoard board(Chip6271);
        // Forcing eepromType to EepromNone makes Open raise its warning before anything else
        // happens.
        board.Ctx().m_device.eepromType = EepromNone;
        // Scripts the answer that the warning prompt will get. No must make Open fail and Yes must
        // let it go on, and the type text is <Unsupported> either way.
        board.prompter.Expect(answer);
        EepromEditor editor(Chip6271, board.Ctx());
        EXPECT_EQ(editor.Open(), answer == PromptAnswer::Yes);
        ASSERT_EQ(board.prompter.Shown().size(), 1u);
        // rfind(prefix, 0) == 0 is a starts-with test, because a backward search from position 0
        // can only match at 0.
        EXPECT_EQ(board.prompter.Shown()[0].rfind("WARNING: The EEPROM type selected is unsupported.", 0), 0u);
        EXPECT_EQ(editor.EepromTypeText(), "<Unsupported>");
    }
}

TEST(EepromEditor, EachSimulatedBoardNamesItsEepromType) {
    // The 6271 board reports NS93CS46, and the 6273 and 6275 boards report NS93CS56.
    for (const auto& [chip, name] : {std::pair{Chip6271, "NS93CS46"}, {Chip6273, "NS93CS56"}, {Chip6275, "NS93CS56"}}) {
        SimulatedBoard board(chip);
        EepromEditor editor(chip, board.Ctx());
        ASSERT_TRUE(editor.Open()) << ChipLabel(chip);
        EXPECT_EQ(editor.EepromTypeText(), name) << ChipLabel(chip);
        EXPECT_TRUE(board.prompter.Shown().empty()) << ChipLabel(chip);
    }
}

// The clock word is rejected on read, and the message quotes it in lower-case hex, yet the field
// still shows it as 66.666. On write, "100" is refused and "99.999" is stored.
TEST(EepromEditor, Q620ClockIsCheckedOnReadAndOnWrite) {
    SimulatedBoard board(ChipQ620);
    board.Chip().SetEepromField(0x100, 4, 0x0006666A);
    // An interval that fits 66.666 MHz, so that no refresh note comes up.
    board.Chip().SetEepromField(kRefreshIntervalOffset, 4, 1041u << 12);
    EepromEditor editor(ChipQ620, board.Ctx());
    ASSERT_TRUE(editor.Open());
    editor.Initialise();
    ASSERT_EQ(board.prompter.Shown().size(), 1u);
    EXPECT_NE(board.prompter.Shown()[0].find("is invalid (0x6666a)"), std::string::npos);
    const size_t clock = FieldAt(editor, 0x100);
    EXPECT_EQ(editor.Text(clock), "66.666");
    EXPECT_EQ(editor.EepromTypeText(), "") << "the Q620 view shows no EEPROM type";
    // Drops the read-time complaint, so the counts below see only prompts raised by the two
    // writes.
    board.prompter.Clear();

    editor.SetText(clock, "100");
    EXPECT_FALSE(editor.Write().written);
    editor.SetText(clock, "99.999");
    EXPECT_TRUE(editor.Write().written);
    // Each decimal digit lands in one nibble, three of them after the point: 99.999 becomes
    // 0x00099999.
    EXPECT_EQ(board.Chip().EepromField(0x100, 4), 0x00099999u);
    ASSERT_EQ(board.prompter.Shown().size(), 2u) << "range message, then the refresh note for 99.999 MHz";
    EXPECT_EQ(board.prompter.Shown()[0].rfind("ERROR: The Q620 Clock Frequency is invalid.", 0), 0u);
    EXPECT_EQ(board.prompter.Shown()[1].rfind("NOTE: \n      The Refresh Interval", 0), 0u);
    // The refresh note only warns and leaves the interval unchanged.
    EXPECT_EQ(board.Chip().EepromField(kRefreshIntervalOffset, 4), 1041u << 12) << "the note changes nothing";
}

// With no board the mode stays ModeNone and the editor acts as the file utility. The device
// buttons are off, every field shows zeros (clock entries show 0.000), and only the 6275 shows no
// note.
TEST(EepromEditor, FileUtilityWorksOnFilesOnly) {
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    // A bus with no chips gives the context no device to find.
    SimQivApi api{SimBus::ForChips(std::vector<ChipType>{})};
    DeviceContext ctx(api, prompter, sleeper);
    ASSERT_EQ(ctx.m_mode, ModeNone);
    for (const ChipType chip : {Chip6271, Chip6273, ChipQ620, Chip6275}) {
        EepromEditor editor(chip, ctx);
        ASSERT_TRUE(editor.Open());
        editor.Initialise();
        EXPECT_EQ(editor.Title(), "EEPROM File Utility - " + std::string(editor.Member().chipName));
        EXPECT_FALSE(editor.DeviceButtonsEnabled());
        EXPECT_EQ(editor.CloseText(), "&Close");
        EXPECT_EQ(editor.Note().empty(), chip == Chip6275);
        EXPECT_EQ(editor.EepromTypeText(), chip == ChipQ620 ? "" : "<Unknown>");
        for (size_t i = 0; i < editor.FieldCount(); ++i)
            EXPECT_EQ(editor.Text(i), IsClockEntry(editor.Field(i)) ? "0.000" : std::string(2 * editor.Field(i).bytes, '0'));
    }
    EXPECT_TRUE(prompter.Shown().empty()) << "an invalid clock is not complained about without a board";

    EepromImage image(0x58);
    image.SetField(0x00, 2, 0x6273);
    const std::string path = ::testing::TempDir() + "/tarvik-util-" + std::to_string(getpid()) + ".eep";
    // WriteEepromFile returns a fault message only on failure, so an empty result means the file
    // was saved.
    ASSERT_FALSE(WriteEepromFile(path, image));
    EepromEditor editor(Chip6273, ctx);
    editor.Initialise();
    ASSERT_TRUE(editor.LoadFile(path));
    EXPECT_EQ(editor.Text(0), "6273");
    // A refused load must leave the fields as they were.
    EXPECT_FALSE(editor.LoadFile(path + ".missing"));
    EXPECT_EQ(editor.Text(0), "6273") << "a refused file keeps the fields";
    std::filesystem::remove(path);
}

// The 6273 opens in Mapping display, where its first field, at EEPROM offset 00h, is labelled 02h.
// Switching the display changes only the labels.
TEST(EepromEditor, OffsetDisplayChangesOnlyTheLabels) {
    SimulatedBoard board(Chip6273);
    EepromEditor editor(Chip6273, board.Ctx());
    ASSERT_TRUE(editor.Open());
    editor.Initialise();
    EXPECT_EQ(editor.Display(), OffsetDisplay::Mapping);
    EXPECT_EQ(editor.OffsetLabel(0), "(02h)");
    const std::string text = editor.Text(0);
    editor.SetDisplay(OffsetDisplay::Eeprom);
    EXPECT_EQ(editor.OffsetLabel(0), "(00h)");
    EXPECT_EQ(editor.Text(0), text);
}

// The endian long word at 0x20 is edited through a BitFieldModel. The boundary comes back masked:
// 0xFF2A0801 with bit 11 (0x800) and bits 24 to 31 (0xFF000000) cleared gives 0x002A0001.
TEST(EepromEditor, BoundaryDialogHandsBackTheLow24BitsOnly) {
    SimulatedBoard board(Chip6273);
    EepromEditor editor(Chip6273, board.Ctx());
    ASSERT_TRUE(editor.Open());
    editor.Initialise();
    const size_t endian = FieldAt(editor, 0x20);
    const EepromDetail* detail = editor.Detail(endian);
    ASSERT_NE(detail, nullptr);
    editor.SetText(endian, "FF2A0801");
    BitFieldModel model(*DetailLayout(*detail), editor.DetailValue(endian), board.Ctx());
    EXPECT_EQ(model.Title(),
              "Big/Little Endian - Local Miscellaneous Control - Serial EEPROM Write Protected Address Boundary Registers");
    // The boundary is the model's last field.
    const size_t boundary = model.FieldCount() - 1;
    EXPECT_EQ(model.Text(boundary), "2a") << "lower case, no leading zero";
    ASSERT_TRUE(model.Accept().accepted);
    editor.SetDetailResult(endian, model.Value());
    EXPECT_EQ(editor.Text(endian), "002A0001") << "bits 11 and 24 to 31 are cleared";

    // A fresh model with a non-hex boundary "x" must refuse to close and show the boundary
    // message.
    BitFieldModel bad(*DetailLayout(*detail), 0, board.Ctx());
    bad.SetText(boundary, "x");
    EXPECT_FALSE(bad.Accept().close);
    EXPECT_EQ(board.prompter.Shown().back(), "Invalid Serial Eeprom Write\nProtected Address Boundary");
}

TEST(EepromEditor, DetailButtonsOnlyWhereTheMemberHasThem) {
    SimulatedBoard board(Chip6271);
    // Detail works from the chip's member layout without Open. The 6271 has six fields with a
    // detail button, one of them at 0x20 and none at 0x24.
    EepromEditor editor(Chip6271, board.Ctx());
    size_t buttons = 0;
    for (size_t i = 0; i < editor.FieldCount(); ++i) buttons += editor.Detail(i) != nullptr;
    EXPECT_EQ(buttons, 6u);
    EXPECT_EQ(editor.Detail(FieldAt(editor, 0x20))->eepromOffset, 0x20);
    EXPECT_EQ(editor.Detail(FieldAt(editor, 0x24)), nullptr);
}

// Serial mode: the image crosses the link in transfer form and arrives as the file form.
TEST(EepromDevice, SerialModeMovesTheSameImageAsPciMode) {
    EmulatedBoard board(Chip6273);
    ASSERT_EQ(board.access.Connect(), 1);
    DeviceContext& ctx = board.ctx;
    // The context is pointed at the serial link and the chip by hand, because ReadDeviceEeprom and
    // WriteDeviceEeprom read these fields.
    ctx.m_mode = ModeSerial;
    ctx.m_pAccess = &board.access;
    ctx.m_device.chipType = Chip6273;
    const auto read = ReadDeviceEeprom(ctx);
    ASSERT_TRUE(read);
    {
        // The simulator lock covers only the comparison. It is released at the closing brace,
        // before the next device call.
        auto lock = board.Sim().Lock();
        EXPECT_EQ(read->Words(), board.Sim().Chip().Eeprom());
        EXPECT_EQ(read->Field(0x02, 2), 0x5E2Du);
    }
    EepromImage changed = *read;
    changed.SetField(0x0C, 4, 0xCAFEF00D);
    ASSERT_TRUE(WriteDeviceEeprom(ctx, changed));
    {
        auto lock = board.Sim().Lock();
        EXPECT_EQ(board.Sim().Chip().EepromField(0x0C, 4), 0xCAFEF00Du);
    }
    // A second read over the link must return exactly the image that was written.
    EXPECT_EQ(*ReadDeviceEeprom(ctx), changed);
    // In serial mode the read-failure message has no revision detail.
    EXPECT_EQ(EepromReadFailureMessage(ctx, Chip6273), "ERROR: Unable to read EEPROM.") << "no PCI revision to ask";
}

}  // namespace
