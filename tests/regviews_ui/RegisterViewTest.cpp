// The register view window over the simulator: its form follows the table
// and its keys, clicks and buttons reach the protocol.

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "RegviewFixture.h"
#include "WidgetEvents.h"
#include "app/FrameTables.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ToolWindowCatalog.h"
#include "regviews/RegisterText.h"
#include "regviews/ui/RegisterView.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

class ViewWidget : public RegviewFixture {
protected:
    explicit ViewWidget(ChipType chip = Chip6273) : RegviewFixture(chip) {}

    // Creates the register view for a group, shows and activates it, and lets it settle. Calls
    // made while it opens are forgotten, so each test sees only the calls its own actions cause.
    CRegisterView& Make(int viewNumber) {
        QWidget* widget = MakeRegisterView(*FindRegisterGroup(viewNumber), app->Context(), nullptr);
        EXPECT_NE(widget, nullptr);
        // `view` owns the window. Resetting it deletes the window from an earlier Make, as the
        // per-case loops rely on.
        view.reset(static_cast<CRegisterView*>(widget));
        view->show();
        view->activateWindow();
        Settle();
        ForgetCalls();
        return *view;
    }
    size_t Row(std::string_view label) { return RowIn(view->Model(), label); }
    // Static, so it can search a model without going through `view`. On a missing label it records
    // a non-fatal failure and returns row 0, so the test carries on.
    static size_t RowIn(const RegisterViewModel& model, std::string_view label) {
        for (size_t row = 0; row < model.RowCount(); ++row)
            if (model.Row(row).label == label) return row;
        ADD_FAILURE() << "no row " << label;
        return 0;
    }

    std::unique_ptr<CRegisterView> view;
};

TEST_F(ViewWidget, TheFormFollowsTheTable) {
    CRegisterView& v = Make(9);
    EXPECT_EQ(v.windowTitle(), "Local Configuration Registers");
    EXPECT_EQ(v.OffsetLabel(Row("Local0 Range"))->text(), "(00h)");
    EXPECT_EQ(v.Field(Row("Local0 Range"))->text(), "FFF00000");
    EXPECT_EQ(v.Field(Row("Local0 Range"))->maxLength(), 8);
    // The byte part at 0Dh gets its own offset label and a two-digit field.
    EXPECT_EQ(v.OffsetLabel(Row("Local Misc. Control"))->text(), "(0Dh)");
    EXPECT_EQ(v.Field(Row("Local Misc. Control"))->maxLength(), 2);
    EXPECT_EQ(v.DetailsButton(Row("Mode-DMA\nArbitration"))->text(), "&Details...");
    EXPECT_EQ(v.DetailsButton(Row("Region0 Descriptor"))->text(), "D&etails...");
    // Whole-register dialogs get distinct accelerator letters, and byte parts get "->". A row with
    // no dialog has no button at all.
    EXPECT_EQ(v.DetailsButton(Row("Endian Descriptor"))->text(), "->");
    EXPECT_EQ(v.DetailsButton(Row("DM Dual Addr Cycle")), nullptr);
    auto* mapInto = qobject_cast<QComboBox*>(v.Control(Row("Local0 Range"), 0));
    ASSERT_NE(mapInto, nullptr);
    EXPECT_EQ(mapInto->itemText(1), "PCI/IO Space");
    EXPECT_EQ(mapInto->currentIndex(), 0);
    // Control 3 of a range row shows the size: 0xFFF00000 is 1,048,576.
    EXPECT_EQ(qobject_cast<QLineEdit*>(v.Control(Row("Local0 Range"), 3))->text(), "1,048,576");
    EXPECT_NE(v.Button("&Refresh"), nullptr);
    // This is a write-through view, so it has Refresh but no Apply.
    EXPECT_EQ(v.Button("A&pply"), nullptr);
}

TEST_F(ViewWidget, SerialModeShowsTheLocalBusLabels) {
    app->Context().m_mode = ModeSerial;  // labels only; the registers are still read over PCI here
    CRegisterView& v = Make(9);
    // In serial mode the offset labels move by 80h: 00h becomes 80h and 0Dh becomes 8Dh.
    EXPECT_EQ(v.OffsetLabel(Row("Local0 Range"))->text(), "(80h)");
    EXPECT_EQ(v.OffsetLabel(Row("Local Misc. Control"))->text(), "(8Dh)");
    EXPECT_EQ(v.OffsetLabel(Row("DM Dual Addr Cycle"))->text(), "(17Ch)");
}

TEST_F(ViewWidget, EnterInAFieldWritesThroughAndRereads) {
    CRegisterView& v = Make(9);
    QLineEdit* range = v.Field(Row("Local0 Range"));
    TypeInto(range, "00000003");
    Key(range, Qt::Key_Return);
    // Return commits the typed value: 3 is written as 1, with I/O dropping bit 1, and then both
    // bulk rereads follow.
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(0, 1)", "QivRegisterReadAll(0, 30)", "QivRegisterReadAll(F0, 10)"));
    EXPECT_EQ(range->text(), "00000001");
    EXPECT_EQ(qobject_cast<QComboBox*>(v.Control(Row("Local0 Range"), 0))->currentIndex(), 1);
    // After the reread the combo shows I/O space, and the memory-only Encode combo is disabled.
    EXPECT_FALSE(v.Control(Row("Local0 Range"), 1)->isEnabled());
}

TEST_F(ViewWidget, EnterOnACheckBoxOnlyRereads) {
    CRegisterView& v = Make(9);
    QWidget* box = v.Control(Row("Local0 Remap"), 0);
    box->setFocus();
    Key(box, Qt::Key_Return);
    // Return on a check box commits no field and writes nothing. It only rereads.
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterReadAll(0, 30)", "QivRegisterReadAll(F0, 10)"));
}

TEST_F(ViewWidget, ABadFieldKeepsTheFocusWithItsTextSelected) {
    CRegisterView& v = Make(9);
    QLineEdit* base = v.Field(Row("Local DM Mem Base"));
    TypeInto(base, "12G");
    v.Button("&Refresh")->click();
    EXPECT_THAT(prompter.Shown(), Contains(std::string(kNonHexMessage)));
    EXPECT_EQ(base->selectedText(), "12G");
    // Refresh with non-hex text shows the message, selects the text and stops before any call,
    // including the reread.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ViewWidget, ACheckBoxClickWritesTheRegister) {
    CRegisterView& v = Make(9);
    qobject_cast<QCheckBox*>(v.Control(Row("Local0 Remap"), 0))->click();
    EXPECT_THAT(Calls(), Contains("QivRegisterWrite(4, 0)"));
    // The loaded Remap bit was 1, so the click writes 0, and the reread leaves the box unchecked.
    EXPECT_FALSE(qobject_cast<QCheckBox*>(v.Control(Row("Local0 Remap"), 0))->isChecked());
}

// The range register's combo boxes and the bit check boxes write their bits
// at once; every other bit goes back as loaded.
TEST_F(ViewWidget, CombosAndBitBoxesWriteTheirBits) {
    CRegisterView& v = Make(9);
    auto* encode = qobject_cast<QComboBox*>(v.Control(Row("Local0 Range"), 1));
    ASSERT_NE(encode, nullptr);
    EXPECT_EQ(encode->itemText(1), "below 1MB PCI Space");
    // Emitting activated() stands in for the user picking the item. Encode 1 sets bit 1 of
    // 0xFFF00000.
    emit encode->activated(1);
    EXPECT_THAT(Calls(), Contains("QivRegisterWrite(0, FFF00002)"));
    auto* mapInto = qobject_cast<QComboBox*>(v.Control(Row("Local0 Range"), 0));
    ForgetCalls();
    emit mapInto->activated(1);  // "PCI/IO Space" clears bit 1 too
    // Worked: the register now holds 0xFFF00002. I/O sets bit 0 and clears bit 1, giving
    // 0xFFF00001.
    EXPECT_THAT(Calls(), Contains("QivRegisterWrite(0, FFF00001)"));
    auto* breq = qobject_cast<QCheckBox*>(v.Control(Row("Exp. ROM Remap"), 1));
    ASSERT_NE(breq, nullptr);
    EXPECT_EQ(breq->text(), "BREQ Enable");
    ForgetCalls();
    breq->click();
    // BREQ Enable is bit 4 of the dword at 0x14, so the write carries 0x10.
    EXPECT_THAT(Calls(), Contains("QivRegisterWrite(14, 10)"));
    EXPECT_TRUE(breq->isChecked());
}

TEST_F(ViewWidget, OnlyControlsTheUserCanChangeAreTabStops) {
    CRegisterView& v = Make(View6273Pci);
    size_t indicators = 0;
    for (size_t row = 0; row < v.Model().RowCount(); ++row) {
        const auto& controls = v.Model().Row(row).controls;
        for (size_t c = 0; c < controls.size(); ++c) {
            // Only check boxes and radio groups can be indicators; other kinds are skipped.
            if (controls[c].kind != ControlKind::Check && controls[c].kind != ControlKind::Radio) continue;
            // A radio control has one button per choice, and each is checked on its own.
            const size_t buttons = controls[c].kind == ControlKind::Radio ? controls[c].choices.size() : 1;
            for (size_t i = 0; i < buttons; ++i)
                EXPECT_EQ(v.Control(row, c, i)->focusPolicy() == Qt::NoFocus, controls[c].indicator)
                    << v.Model().Row(row).label << " " << controls[c].label;
            indicators += controls[c].indicator ? buttons : 0;
        }
    }
    // The floor keeps the test from passing when no indicators are laid out at all.
    EXPECT_GE(indicators, 30u) << "the base-address rows' decode indicators";
}

TEST_F(ViewWidget, OkClosesTheWindow) {
    CRegisterView& v = Make(9);
    // Keeps the window alive after it closes, so isVisible can be asked and `view` still owns a
    // live object.
    v.setAttribute(Qt::WA_DeleteOnClose, false);
    v.Button("OK")->click();
    EXPECT_FALSE(v.isVisible());
}

TEST_F(ViewWidget, ABitFieldDialogsValueIsMergedIntoThePart) {
    CRegisterView& v = Make(9);
    // The runner stands in for the modal dialog. It drives the bit-field model directly and
    // returns its value, or nothing if OK was refused.
    v.SetDialogRunner([](BitFieldModel& dialog, QWidget*) -> std::optional<uint32_t> {
        dialog.Click(0);  // "Configuration Register Big Endian Mode"
        return dialog.Accept().accepted ? std::optional(dialog.Value()) : std::nullopt;
    });
    v.DetailsButton(Row("Endian Descriptor"))->click();
    // Bit 0 of the Endian byte sits in the low byte of the dword at 0x0C, which holds zero here,
    // so the write carries 1.
    EXPECT_THAT(Calls(), Contains("QivRegisterWrite(C, 1)"));
    EXPECT_EQ(v.Field(Row("Endian Descriptor"))->text(), "01");
}

// A text that changes with the value moves nothing beside it: the queue
// size grows from "Size Unknown" to its longest wording.
TEST_F(ViewWidget, TheQueueSizeTextLeavesTheDetailsButtonWhereItWas) {
    // A zero dword at 0xC0 makes the view start with the shortest wording, and the button's place
    // is taken from that state.
    SetRegister(0xC0, 0);
    CRegisterView& v = Make(ViewMessageQueue);
    QPushButton* details = v.DetailsButton(Row("FIFO Status/Control Register"));
    const QRect before = details->geometry();
    TypeInto(v.Field(Row("Messaging Unit Configuration Register")), "00000010");
    Key(v.Field(Row("Messaging Unit Configuration Register")), Qt::Key_Return);
    Settle();
    EXPECT_EQ(qobject_cast<QLabel*>(v.Control(Row("Messaging Unit Configuration Register"), 0))->text(),
              "32K Max Entries, 128 KB FIFO SIZE, 512 KB FIFO MEM");
    EXPECT_EQ(details->geometry(), before);
    // The button also lies entirely inside the window after the text grows.
    EXPECT_TRUE(v.rect().contains(QRect(details->mapTo(&v, QPoint(0, 0)), details->size())));
}

// Every window's buttons stand in one order: actions, then OK, then Cancel.
TEST_F(ViewWidget, TheButtonsStandInTheProgramsOrder) {
    // Collects the buttons this window has, sorts them by x, and returns their texts from left to
    // right. Absent buttons are left out.
    const auto order = [](const CRegisterView& window) {
        std::vector<std::pair<int, std::string>> buttons;
        for (const char* text : {"A&pply", "&Refresh", "OK", "Cancel"})
            if (QPushButton* button = window.Button(text)) buttons.emplace_back(button->x(), text);
        std::sort(buttons.begin(), buttons.end());
        std::vector<std::string> texts;
        for (const auto& button : buttons) texts.push_back(button.second);
        return texts;
    };
    EXPECT_THAT(order(Make(View6273Local)), ElementsAre("&Refresh", "OK", "Cancel"));
}

// The 6273's PCI view: the power-management field holds the whole dword it
// shows, and both capability fields write only their own bits.
TEST_F(ViewWidget, CapabilityFieldsWriteTheirBitsThroughTheWindow) {
    // Config dword 0x44 holds the power-management value and 0x4C holds the VPD value, both loaded
    // before the view opens.
    Config().Set(0x44, 0xABCD8000);
    Config().Set(0x4C, 0xF0000003);
    CRegisterView& v = Make(10);
    QLineEdit* power = v.Field(Row("Power Mgmt\nControl.Status"));
    EXPECT_EQ(power->text(), "ABCD8000");
    EXPECT_EQ(power->maxLength(), 8);
    TypeInto(power, "00000003");
    Key(power, Qt::Key_Return);
    // Worked: loaded 0xABCD8000 with "00000003" typed goes out as 0xABCD0003. The upper word stays
    // as loaded.
    const std::string powerWrite = ConfigCall("QivPciConfigRegisterWrite", "44, ABCD0003");
    EXPECT_THAT(Calls(), Contains(powerWrite));
    QLineEdit* vpd = v.Field(Row("VPD Address"));
    EXPECT_EQ(vpd->text(), "F000");
    TypeInto(vpd, "1ABC");  // leaving the power field writes it again, clearing nothing
    Key(vpd, Qt::Key_Return);
    // Worked: "1ABC" lands in the upper word of 0xF0000003 as 0xFABC0003. The top four bits and
    // the low word stay as loaded.
    const std::string vpdWrite = ConfigCall("QivPciConfigRegisterWrite", "4C, FABC0003");
    EXPECT_THAT(Calls(), Contains(vpdWrite));
    // Every config write must be one of these two. The power field's second write, when focus
    // leaves it, repeats the same value.
    for (const std::string& call : Calls()) {
        if (call.starts_with("QivPciConfigRegisterWrite")) {
            EXPECT_THAT(call, ::testing::AnyOf(powerWrite, vpdWrite));
        }
    }
}

TEST_F(ViewWidget, DetailsButtonsOpenTheDialogsTheirRegistersName) {
    struct Case {
        int view;
        const char* label;
        const char* title;
    };
    // Each case makes a new window. The runner records the dialog's title and returns nothing, as
    // if cancelled.
    for (const Case& c : {
             Case{9, "Mode-DMA\nArbitration", "Mode / Arbitration Registers"},
             Case{9, "Endian Descriptor", "Big/Little Endian Descriptor Register"},
             Case{9, "Local Misc. Control", "Local Miscellaneous Control Register"},
             Case{9, "DM PCI Remap", "DM PCI Remap Register"},
             Case{9, "DM Config IO Addr", "DM Config/IO"},
             Case{10, "Power Mgmt\nCapabilities", "Power Management Capabilities"},
             Case{10, "Power Mgmt\nControl.Status", "Power Management Control/Status Register"},
             Case{10, "HS Control/Status", "HS_CSR Hot Swap Register Description"},
             Case{11, "Interrupt Ctrl/Status Reg", "Interrupt Control/Status Registers"},
             Case{11, "EEPROM, PCI, User IO", "EEPROM, PCI, User IO"},
             Case{8, "FIFO Status/Control Register", "Unit Status/Control Register"},
         }) {
        SCOPED_TRACE(c.label);
        CRegisterView& v = Make(c.view);
        std::string title;
        v.SetDialogRunner([&title](BitFieldModel& dialog, QWidget*) -> std::optional<uint32_t> {
            title = dialog.Title();
            return std::nullopt;
        });
        ASSERT_NE(v.DetailsButton(Row(c.label)), nullptr);
        v.DetailsButton(Row(c.label))->click();
        EXPECT_EQ(title, c.title);
    }
}

// A field whose write fails says so in the view's own words after the
// access layer's, and shows the chip's value again.
TEST_F(ViewWidget, AFailedWriteShowsTheViewsMessage) {
    struct Case {
        int view;
        const char* label;
        uint32_t offset;
        const char* message;
    };
    for (const Case& c : {
             Case{9, "Local Misc. Control", 0x0C, "Register write failed"},
             Case{11, "Mailbox Register 2", 0x48, "Writing to QIV Register failed"},
             Case{12, "Transfer Size", 0x8C, "Writing to QIV Register failed"},
             Case{8, "FIFO Base Address Register", 0xC4, "Writing to QIV Register failed"},
         }) {
        SCOPED_TRACE(c.label);
        // Writes fail at the offset before the window opens. The opening load only reads, so it is
        // unaffected.
        sim->failWrites = {c.offset};
        CRegisterView& v = Make(c.view);
        QLineEdit* field = v.Field(Row(c.label));
        const QString shown = field->text();
        prompter.Clear();
        // The new text always differs from what is shown, so the write is really attempted.
        TypeInto(field, shown == "01" ? "03" : "01");
        Key(field, Qt::Key_Return);
        // The device library's own complaint, then the view's.
        EXPECT_THAT(prompter.Shown(), ElementsAre("ERROR: Unable to write to Register", c.message));
        // After the failure the field shows the chip's value again.
        EXPECT_EQ(field->text(), shown);
    }
    sim->failWrites.clear();
    CRegisterView& pci = Make(10);
    // With no access layer, the only message is the access layer's own. The view adds no second
    // one here.
    app->Context().m_pAccess = nullptr;  // every access fails
    prompter.Clear();
    TypeInto(pci.Field(Row("Interrupt Line")), "0A");
    Key(pci.Field(Row("Interrupt Line")), Qt::Key_Return);
    EXPECT_THAT(prompter.Shown(), ElementsAre("ERROR: Unable to write to register."));
}

// "Address Decode Enable" writes the expansion ROM dword with bit 0 flipped,
// but only while the field beside it holds hexadecimal text.
TEST_F(ViewWidget, AddressDecodeEnableFlipsBitZeroOfTheExpansionRom) {
    Config().Set(0x30, 0x12340000);
    CRegisterView& v = Make(10);
    const size_t rom = Row("Expansion ROM");
    auto* decode = qobject_cast<QCheckBox*>(v.Control(rom, 0));
    ASSERT_NE(decode, nullptr);
    EXPECT_EQ(decode->text(), "Address Decode Enable");
    // 0x12340000 has bit 0 clear, so the box starts unchecked.
    EXPECT_FALSE(decode->isChecked());
    decode->click();
    // The click writes the loaded dword with bit 0 set.
    EXPECT_THAT(Calls(), Contains(ConfigCall("QivPciConfigRegisterWrite", "30, 12340001")));
    ForgetCalls();
    TypeInto(v.Field(rom), "12G");
    decode->click();
    // Bad text beside the box shows the non-hex message instead of writing.
    EXPECT_THAT(prompter.Shown(), ElementsAre(std::string(kNonHexMessage)));
    for (const std::string& call : Calls()) {
        EXPECT_FALSE(call.starts_with("QivPciConfigRegisterWrite")) << call;
    }
}

class DeferredWidget : public ViewWidget {
protected:
    // The Q620's views, used below, have an Apply button.
    DeferredWidget() : ViewWidget(ChipQ620) {}
};

TEST_F(DeferredWidget, ClosingAfterTypingAsksAndNoClosesWithoutWriting) {
    CRegisterView& v = Make(21);
    v.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_NE(v.Button("A&pply"), nullptr);
    TypeInto(v.Field(Row("Local Space0 Remap")), "10");
    // The scripted answer No closes the window without writing the typed change.
    prompter.Expect(PromptAnswer::No);
    v.close();
    EXPECT_FALSE(v.isVisible());
    EXPECT_THAT(prompter.Shown(), ElementsAre("Register values have been changed.\n\nDo you want to update the QIV chip?"));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(DeferredWidget, DetailsPutTheDialogsValueIntoTheField) {
    CRegisterView& v = Make(21);
    v.SetDialogRunner([](BitFieldModel& dialog, QWidget*) -> std::optional<uint32_t> {
        // Bit 16 of a zero value gives 0x00010000, and the value goes into the field without any
        // call.
        dialog.Click(4);  // "PCI Arbiter Enable", bit 16
        return dialog.Accept().accepted ? std::optional(dialog.Value()) : std::nullopt;
    });
    v.DetailsButton(Row("PCI Bus Control"))->click();
    EXPECT_EQ(v.Field(Row("PCI Bus Control"))->text(), "00010000");
    EXPECT_TRUE(Calls().empty());
    Key(v.Field(Row("PCI Bus Control")), Qt::Key_Return);  // Enter is OK
    // Return applies the change: one write of the register, then a single read of it back.
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(98, 10000)", "QivRegisterRead(98)"));
}

TEST_F(DeferredWidget, EnableBoxesFollowTheField) {
    CRegisterView& v = Make(21);
    auto* enable = qobject_cast<QCheckBox*>(v.Control(Row("Local Space1 Remap"), 0));
    // Typed text with bit 0 set checks the enable box once focus leaves the field.
    TypeInto(v.Field(Row("Local Space1 Remap")), "12340001");
    v.Field(Row("Local Space0 Remap"))->setFocus();  // leaving the field
    Settle();
    EXPECT_TRUE(enable->isChecked());
    enable->click();
    // Unchecking clears bit 0 in the field's text only. Nothing reaches the chip until the change
    // is applied.
    EXPECT_EQ(v.Field(Row("Local Space1 Remap"))->text(), "12340000");
    EXPECT_TRUE(Calls().empty());
}

// The 6275 run-time view: a dialog for each register and for both derived
// values; the derived values' dialogs only show them.
class RunTime6275Widget : public ViewWidget {
protected:
    RunTime6275Widget() : ViewWidget(Chip6275) {}
};

TEST_F(RunTime6275Widget, EveryRowOpensItsDialogAndTheHiddenOnesChangeNothing) {
    CRegisterView& v = Make(30);
    std::vector<std::string> titles;
    v.SetDialogRunner([&titles](BitFieldModel& dialog, QWidget*) -> std::optional<uint32_t> {
        titles.push_back(dialog.Title());
        // Each dialog is accepted with its starting value, so the field is left as it was.
        const DialogOutcome outcome = dialog.Accept();
        return outcome.accepted ? std::optional(dialog.Value()) : std::nullopt;
    });
    for (size_t row = 0; row < v.Model().RowCount(); ++row) {
        ASSERT_NE(v.DetailsButton(row), nullptr) << row;
        v.DetailsButton(row)->click();
    }
    EXPECT_THAT(titles, ElementsAre("Interrupt Control/Status", "PCI Target Response, Serial EEPROM, and Initialization Control",
                                    "General Purpose I/O Control", "Hidden Register 1", "Hidden Register 2"));
    EXPECT_TRUE(v.Field(Row("Hidden 1 Power Management Data Select"))->isReadOnly());
    // Accepting unchanged values writes nothing and marks nothing as changed.
    EXPECT_TRUE(Calls().empty());
    v.close();  // nothing changed: no question
    EXPECT_TRUE(prompter.Shown().empty());
}

TEST_F(ViewWidget, TheDmaViewsButtonsDriveTheSimulatedChannel) {
    // Board RAM from 0x1000 gets the bytes 0x40 down to 0x01, so the copy can be checked byte by
    // byte.
    for (uint32_t i = 0; i < 0x40; ++i) Board().Ram().SetByte(0x1000 + i, static_cast<uint8_t>(0x40 - i));
    CRegisterView& v = Make(12);
    const size_t command = RowIn(v.Model(), "Command/Status");
    // The PCI address is typed as the common buffer's physical address, in hex without a prefix.
    TypeInto(v.Field(Row("PCI Address")), QString::number(Board().CommonBufferPhysicalAddress(), 16));
    Key(v.Field(Row("PCI Address")), Qt::Key_Return);
    TypeInto(v.Field(Row("Local Address")), "1000");
    Key(v.Field(Row("Local Address")), Qt::Key_Return);
    TypeInto(v.Field(Row("Transfer Size")), "40");
    Key(v.Field(Row("Transfer Size")), Qt::Key_Return);
    TypeInto(v.Field(Row("Descriptor Pointer")), "8");
    Key(v.Field(Row("Descriptor Pointer")), Qt::Key_Return);
    qobject_cast<QCheckBox*>(v.Control(command, 0))->click();  // "Data Transfer Enable"
    auto* start = qobject_cast<QPushButton*>(v.Control(command, 1));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(), "Start Transfer");
    start->click();
    // The bytes arrived in the common buffer in their original order.
    for (uint32_t i = 0; i < 0x40; ++i) EXPECT_EQ(Board().CommonBuffer().Byte(i), 0x40 - i) << i;
    EXPECT_EQ(qobject_cast<QLabel*>(v.Control(command, 4))->text(), "Transfer \n  Complete / Ready");
    // After the transfer the Command/Status field reads 11.
    EXPECT_EQ(v.Field(command)->text(), "11");
    // The dual-address indicator keeps its state when clicked.
    auto* only32 = qobject_cast<QCheckBox*>(v.Control(Row("DMA 0 PCI Dual Address"), 0));
    only32->click();
    EXPECT_TRUE(only32->isChecked());
}

TEST_F(DeferredWidget, TheQ620CommandRegistersAreDecodedNotShown) {
    CRegisterView& v = Make(20);
    // On the Q620 this command register's field is hidden, and it is shown only through its
    // controls.
    const size_t command = Row("Command/Status(224h)");
    EXPECT_FALSE(v.Field(command)->isVisibleTo(&v));
    EXPECT_TRUE(v.Field(Row("Transfer Byte Count"))->isVisibleTo(&v));
    auto* done = qobject_cast<QCheckBox*>(v.Control(command, 1));
    EXPECT_EQ(done->text(), "DMA Done/Ready");
    EXPECT_TRUE(done->isChecked());
    done->click();
    // DMA Done/Ready is an indicator: clicking it leaves it checked.
    EXPECT_TRUE(done->isChecked());
    qobject_cast<QPushButton*>(v.Control(command, 4))->click();  // "Clear Interrupt"
    // Clear Interrupt writes straight away, even in a deferred view, and then rereads the group in
    // one bulk read from 0x200.
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(224, 18)", "QivRegisterReadAll(200, 54)"));
}

TEST_F(DeferredWidget, TheButtonsStandInTheProgramsOrder) {
    CRegisterView& v = Make(ViewQ620Local);
    std::vector<int> xs;
    // All four buttons must exist in this view, or x() would be called through a null pointer.
    for (const char* text : {"A&pply", "&Refresh", "OK", "Cancel"}) xs.push_back(v.Button(text)->x());
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
}

// The memory controller's Details buttons answer to different letters
// within each group box; the one outside the boxes to a letter of its own.
TEST_F(DeferredWidget, TheMemoryControllersDetailsButtonsHaveTheirOwnLetters) {
    CRegisterView& v = Make(ViewQ620MemoryController);
    const auto text = [&](std::string_view label) { return v.DetailsButton(Row(label))->text().toStdString(); };
    // Each button in a group box answers to a different letter.
    EXPECT_EQ(text("LCS1# Bus Region Descriptor"), "&Details...");
    EXPECT_EQ(text("LCS1# Write Timing"), "D&etails...");
    EXPECT_EQ(text("LCS1# Read Timing"), "De&tails...");
    EXPECT_EQ(text("DRAM Timing Parameters"), "Det&ails...");
    EXPECT_EQ(text("Default Bus Region Descriptor"), "Deta&ils...");
}

TEST_F(DeferredWidget, TheQueueSizeStandsBesideTheConfiguration) {
    // Register 0 holds 0x0E before the view opens, which sets the queue size shown.
    SetRegister(0x00, 0x0000000E);
    CRegisterView& v = Make(18);
    EXPECT_EQ(qobject_cast<QLabel*>(v.Control(Row("Messaging Queue Configuration Register"), 1))->text(),
              "64K Max Entries, 256 KB Queue Size, 1 MB Queue Memory");
}

// Every view of every chip opens from the main window on the simulator, once.
struct ChipCase {
    ChipType chip;
};

class EveryView : public RegviewFixture, public ::testing::WithParamInterface<ChipCase> {
protected:
    // GetParam can be called in the constructor because WithParamInterface supplies the parameter
    // before the fixture is built.
    EveryView() : RegviewFixture(GetParam().chip) {}
};

TEST_P(EveryView, OpensFromItsMenuAndComesToTheFrontWithoutRereading) {
    CMainFrame frame(*app, ProgramToolWindows());
    // The context is given the frame, and it is taken away again at the end, before the local
    // frame is destroyed.
    app->Context().SetFrame(&frame);
    for (const RegisterCommand& command : RegisterMenuFor(GetParam().chip)->commands) {
        // View 23 needs serial mode, and this fixture runs in PCI mode.
        if (command.viewNumber == 23) continue;  // the CPU registers need serial mode
        SCOPED_TRACE(std::string(command.menuText));
        frame.OpenToolWindow(command.viewNumber);
        QWidget* window = frame.ToolWidget(command.viewNumber);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle().toStdString(), FindRegisterGroup(command.viewNumber)->caption);
        ForgetCalls();
        frame.OpenToolWindow(command.viewNumber);
        EXPECT_EQ(frame.ToolWidget(command.viewNumber), window);
        // Opening the view a second time brings back the same window and issues no calls.
        EXPECT_TRUE(Calls().empty());
        static_cast<CRegisterView*>(window)->Button("OK")->click();
        Settle();
        // Once OK has closed the window and events have settled, the frame no longer holds it.
        EXPECT_EQ(frame.ToolWidget(command.viewNumber), nullptr);
    }
    app->Context().SetFrame(nullptr);
}

// One instance runs per chip, each named "Chip" followed by that chip's simulator name.
INSTANTIATE_TEST_SUITE_P(Chips, EveryView,
                         ::testing::Values(ChipCase{Chip6271}, ChipCase{Chip6273}, ChipCase{ChipQ620}, ChipCase{Chip6275}),
                         [](const auto& test) { return "Chip" + std::string(ChipInfoFor(test.param.chip)->simName); });

}  // namespace
