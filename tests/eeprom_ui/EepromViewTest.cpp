// The EEPROM utility window over the simulator and as the file utility: the
// form follows the layouts and the member table, and its buttons, typing and
// "->" dialogs reach the editor.

#include "eeprom/ui/EepromView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../regviews_ui/WidgetEvents.h"
#include "SimulatedBoard.h"
#include "eeprom/EepromFile.h"
#include "support/SimulatedProgram.h"

namespace {

// Finds an editor field by its EEPROM byte offset with a linear search. A missing offset is
// recorded as a failure, and index 0 comes back so the test can keep running.
size_t FieldAt(EepromEditor& editor, uint16_t offset) {
    for (size_t i = 0; i < editor.FieldCount(); ++i)
        if (editor.Field(i).eepromOffset == offset) return i;
    ADD_FAILURE() << "no field at " << std::hex << offset;
    return 0;
}

// MakeEepromView returns a plain QWidget with no parent; the cast takes it to be a CEepromView and
// hands ownership to the unique_ptr. Showing the view and settling events lets the labels and
// buttons exist before any checks.
std::unique_ptr<CEepromView> Make(ChipType chip, DeviceContext& ctx) {
    QWidget* widget = MakeEepromView(chip, ctx, nullptr);
    EXPECT_NE(widget, nullptr);
    std::unique_ptr<CEepromView> view(static_cast<CEepromView*>(widget));
    view->show();
    Settle();
    return view;
}

// For each chip, the test checks the window title, that every listed button exists and is enabled,
// and the "->" detail buttons. Chips with a detail offset have exactly six, one of them at that
// offset, and the others have none. Opening a view must raise no prompt.
TEST(EepromView, EachMemberShowsItsTitleButtonsAndGroups) {
    struct Case {
        ChipType chip;
        const char* title;
        std::vector<const char*> buttons;
        uint16_t detailOffset;  // 0: no "->" buttons
    };
    const Case cases[] = {
        {Chip6271, "6271 EEPROM Values", {"&Close", "&Write", "&Refresh", "Load &File", "Save &As..."}, 0x1C},
        {Chip6273, "6273 Serial Eeprom", {"&Close", "&Write", "&Refresh", "Load &File", "Save &As..."}, 0x20},
        {ChipQ620, "Q620 EEPROM Values", {"&OK", "&Cancel", "&Apply", "Load &File", "&Save As...", "&More >>"}, 0},
        {Chip6275, "PCI 6275 EEPROM", {"&OK", "&Cancel", "&Write", "Load &File", "Save &As..."}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        SimulatedBoard board(c.chip);
        auto view = Make(c.chip, board.Ctx());
        EXPECT_EQ(view->windowTitle(), c.title);
        for (const char* text : c.buttons) {
            ASSERT_NE(view->Button(text), nullptr) << text;
            EXPECT_TRUE(view->Button(text)->isEnabled()) << text;
        }
        EepromEditor& editor = view->Editor();
        size_t details = 0;
        for (size_t i = 0; i < editor.FieldCount(); ++i) details += view->DetailButton(i) != nullptr;
        EXPECT_EQ(details, c.detailOffset ? 6u : 0u);
        if (c.detailOffset) {
            EXPECT_NE(view->DetailButton(FieldAt(editor, c.detailOffset)), nullptr);
        }
        // Every chip except the Q620 shows an EEPROM type label.
        EXPECT_EQ(view->EepromType() != nullptr, c.chip != ChipQ620);
        EXPECT_EQ(view->Note(), nullptr) << "the default.eep note belongs to the file utility";
        EXPECT_TRUE(board.prompter.Shown().empty());
    }
}

// The view starts in Mapping display, where the device ID's label shows its register offset (02h).
// Switching to Eeprom shows its offset in the image (00h). The field and type label reflect the
// simulated 6273's EEPROM.
TEST(EepromView, OffsetChoiceSwitchesTheLabels) {
    SimulatedBoard board(Chip6273);
    auto view = Make(Chip6273, board.Ctx());
    const size_t device = FieldAt(view->Editor(), 0x00);
    EXPECT_TRUE(view->DisplayChoice(OffsetDisplay::Mapping)->isChecked());
    EXPECT_EQ(view->OffsetLabel(device)->text(), "(02h)");
    view->DisplayChoice(OffsetDisplay::Eeprom)->click();
    EXPECT_EQ(view->OffsetLabel(device)->text(), "(00h)");
    EXPECT_EQ(view->Field(device)->text(), "A273");
    EXPECT_EQ(view->EepromType()->text(), "NS93CS56");
}

// A typed hex value reaches the chip's EEPROM at that field once Write is pressed, with case
// ignored: "1234abcd" is stored as 0x1234ABCD. A non-hex entry stops the write with a prompt, then
// puts the focus on the bad field with all its text selected so it can be retyped at once.
TEST(EepromView, TypedFieldsAreWrittenAndABadOneGetsTheFocus) {
    SimulatedBoard board(Chip6271);
    auto view = Make(Chip6271, board.Ctx());
    const size_t mailbox = FieldAt(view->Editor(), 0x0C);
    TypeInto(view->Field(mailbox), "1234abcd");
    view->Button("&Write")->click();
    EXPECT_EQ(board.Chip().EepromField(0x0C, 4), 0x1234ABCDu);

    const size_t range = FieldAt(view->Editor(), 0x14);
    TypeInto(view->Field(range), "12x");
    view->Button("&Write")->click();
    EXPECT_EQ(board.prompter.Shown().back(), "You entered a non-hex value, please enter a hex number again!");
    EXPECT_TRUE(view->Field(range)->hasFocus());
    EXPECT_EQ(view->Field(range)->selectedText(), "12x");
}

TEST(EepromView, OkClosesOnlyAfterASuccessfulWrite) {
    SimulatedBoard board(Chip6275);
    auto view = Make(Chip6275, board.Ctx());
    // Ownership passes from the unique_ptr to Qt's delete-on-close; otherwise both would delete
    // the view. The QPointer turns null once the window is deleted, which is how closing is
    // detected.
    QPointer<CEepromView> watched(view.release());
    watched->setAttribute(Qt::WA_DeleteOnClose);
    TypeInto(watched->Field(0), "");
    watched->Button("&OK")->click();
    Settle();
    // An emptied field makes the write fail, so OK leaves the window open.
    ASSERT_TRUE(watched) << "an empty field keeps the window";
    TypeInto(watched->Field(0), "B275");
    watched->Button("&OK")->click();
    Settle();
    EXPECT_FALSE(watched);
    EXPECT_EQ(board.Chip().EepromField(0x00, 2), 0xB275u);
}

// The dialog runner is replaced so the test can click bit 1, accept, and record the dialog title
// without a modal dialog. The field starts at FF000001 and comes back as 00000003: bit 1 is added
// and the top byte is dropped.
TEST(EepromView, DetailButtonShowsTheDialogsResult) {
    SimulatedBoard board(Chip6273);
    auto view = Make(Chip6273, board.Ctx());
    const size_t endian = FieldAt(view->Editor(), 0x20);
    TypeInto(view->Field(endian), "FF000001");
    std::string title;
    view->SetDialogRunner([&](BitFieldModel& model, QWidget*) -> std::optional<uint32_t> {
        title = model.Title();
        model.Click(1);  // Direct Master Big Endian Mode
        if (!model.Accept().accepted) return std::nullopt;
        return model.Value();
    });
    view->DetailButton(endian)->click();
    EXPECT_EQ(title.rfind("Big/Little Endian - Local Miscellaneous Control", 0), 0u);
    EXPECT_EQ(view->Field(endian)->text(), "00000003") << "the top byte is cleared";
}

// With an empty bus the view acts as the file utility. It has its own title, OK and Apply are
// disabled, Cancel becomes Close, and the default.eep note appears. The clock reads 0.000 before
// any file is loaded. The stubbed chooser returns the same path for both loading and saving, so
// the test can check that a typed 66.666 is saved packed as 0x00066666.
TEST(EepromView, FileUtilityEditsFilesOnly) {
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    SimQivApi api{SimBus::ForChips(std::vector<ChipType>{})};
    DeviceContext ctx(api, prompter, sleeper);
    auto view = Make(ChipQ620, ctx);
    EXPECT_EQ(view->windowTitle(), "EEPROM File Utility - Q620");
    EXPECT_FALSE(view->Button("&OK")->isEnabled());
    EXPECT_FALSE(view->Button("&Apply")->isEnabled());
    EXPECT_NE(view->Button("&Close"), nullptr) << "Cancel reads Close without a board";
    ASSERT_NE(view->Note(), nullptr);
    EXPECT_EQ(view->Note()->text(), "NOTE: To display default values, load file 'default.eep'.");
    const size_t clock = FieldAt(view->Editor(), 0x100);
    EXPECT_EQ(view->Field(clock)->text(), "0.000");

    // The process id in the name keeps parallel test runs from sharing one file.
    const std::string path = ::testing::TempDir() + "/tarvik-view-" + std::to_string(getpid()) + ".eep";
    EepromImage image(0x104);
    image.SetField(0x100, 4, 0x00040030);
    // WriteEepromFile yields an empty result on success, hence ASSERT_FALSE.
    ASSERT_FALSE(WriteEepromFile(path, image));
    view->SetFileChooser([&](bool) { return std::optional<std::string>(path); });
    view->Button("Load &File")->click();
    EXPECT_EQ(view->Field(clock)->text(), "40.030");
    TypeInto(view->Field(clock), "66.666");
    view->Button("&Save As...")->click();
    EXPECT_EQ(ReadEepromFile(path, ChipQ620).image->Field(0x100, 4), 0x00066666u);
    std::filesystem::remove(path);
}

// The Serial EEPROM command opens each chip's view through the program frame, both in PCI mode and
// over a serial connection. The editor's last image must hold the vendor ID, and closing the
// window must remove the tool from the frame.
TEST(EepromView, OpensFromSerialEepromInBothModes) {
    struct Case {
        ChipType chip;
        int view;
        bool serial;
    };
    const Case cases[] = {
        {Chip6271, View6271Eeprom, false}, {Chip6273, View6273Eeprom, false}, {ChipQ620, ViewQ620Eeprom, false},
        {Chip6275, View6275Eeprom, false}, {Chip6271, View6271Eeprom, true},  {Chip6273, View6273Eeprom, true},
        {ChipQ620, ViewQ620Eeprom, true},  // the 6275 board has no monitor to connect to
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ChipLabel(c.chip) << (c.serial ? " serial" : " PCI"));
        ScriptedPrompter prompter;
        SimulatedProgram program(prompter, c.chip, c.serial);
        ASSERT_EQ(program.connected, c.serial);
        program.frame->RunCommand(CmdSerialEeprom);
        auto* view = qobject_cast<CEepromView*>(program.frame->ToolWidget(c.view));
        ASSERT_NE(view, nullptr);
        // On the Q620 the vendor ID lies at 0xD6; the other chips keep it at 0x02.
        EXPECT_EQ(view->Editor().LastImage().Field(c.chip == ChipQ620 ? 0xD6 : 0x02, 2), kQivVendorId);
        EXPECT_TRUE(prompter.Shown().empty()) << prompter.Shown().front();
        view->close();
        Settle();
        EXPECT_EQ(program.frame->ToolWidget(c.view), nullptr);
    }
}

// Escape alone closes the view. The QPointer going null shows that delete-on-close ran.
TEST(EepromView, EscapeClosesTheWindow) {
    SimulatedBoard board(Chip6273);
    QPointer<CEepromView> view(Make(Chip6273, board.Ctx()).release());
    view->setAttribute(Qt::WA_DeleteOnClose);
    Key(view, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(view);
}

}  // namespace
