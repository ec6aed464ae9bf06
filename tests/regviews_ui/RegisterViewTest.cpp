// The register view window over the simulator: its form follows the table
// and its keys, clicks and buttons reach the protocol.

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

    CRegisterView& Make(int viewNumber) {
        QWidget* widget = MakeRegisterView(*FindRegisterGroup(viewNumber), app->Context(), nullptr);
        EXPECT_NE(widget, nullptr);
        view.reset(static_cast<CRegisterView*>(widget));
        view->show();
        view->activateWindow();
        Settle();
        ForgetCalls();
        return *view;
    }
    size_t Row(std::string_view label) { return RowIn(view->Model(), label); }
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
    EXPECT_EQ(v.OffsetLabel(Row("Local Misc. Control"))->text(), "(0Dh)");
    EXPECT_EQ(v.Field(Row("Local Misc. Control"))->maxLength(), 2);
    EXPECT_EQ(v.DetailsButton(Row("Region0 Descriptor"))->text(), "Details...");
    EXPECT_EQ(v.DetailsButton(Row("Endian Descriptor"))->text(), "->");
    EXPECT_EQ(v.DetailsButton(Row("DM Dual Addr Cycle")), nullptr);
    auto* mapInto = qobject_cast<QComboBox*>(v.Control(Row("Local0 Range"), 0));
    ASSERT_NE(mapInto, nullptr);
    EXPECT_EQ(mapInto->itemText(1), "PCI/IO Space");
    EXPECT_EQ(mapInto->currentIndex(), 0);
    EXPECT_EQ(qobject_cast<QLineEdit*>(v.Control(Row("Local0 Range"), 3))->text(), "1,048,576");
    EXPECT_NE(v.Button("&Refresh"), nullptr);
    EXPECT_EQ(v.Button("A&pply"), nullptr);
}

TEST_F(ViewWidget, SerialModeShowsTheLocalBusLabels) {
    app->Context().m_mode = ModeSerial;  // labels only; the registers are still read over PCI here
    CRegisterView& v = Make(9);
    EXPECT_EQ(v.OffsetLabel(Row("Local0 Range"))->text(), "(80h)");
    EXPECT_EQ(v.OffsetLabel(Row("Local Misc. Control"))->text(), "(8Dh)");
    EXPECT_EQ(v.OffsetLabel(Row("DM Dual Addr Cycle"))->text(), "(17Ch)");
}

TEST_F(ViewWidget, EnterInAFieldWritesThroughAndRereads) {
    CRegisterView& v = Make(9);
    QLineEdit* range = v.Field(Row("Local0 Range"));
    TypeInto(range, "00000003");
    Key(range, Qt::Key_Return);
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(0, 1)", "QivRegisterReadAll(0, 30)", "QivRegisterReadAll(F0, 10)"));
    EXPECT_EQ(range->text(), "00000001");
    EXPECT_EQ(qobject_cast<QComboBox*>(v.Control(Row("Local0 Range"), 0))->currentIndex(), 1);
    EXPECT_FALSE(v.Control(Row("Local0 Range"), 1)->isEnabled());
}

TEST_F(ViewWidget, EnterOnACheckBoxOnlyRereads) {
    CRegisterView& v = Make(9);
    QWidget* box = v.Control(Row("Local0 Remap"), 0);
    box->setFocus();
    Key(box, Qt::Key_Return);
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterReadAll(0, 30)", "QivRegisterReadAll(F0, 10)"));
}

TEST_F(ViewWidget, ABadFieldKeepsTheFocusWithItsTextSelected) {
    CRegisterView& v = Make(9);
    QLineEdit* base = v.Field(Row("Local DM Mem Base"));
    TypeInto(base, "12G");
    v.Button("&Refresh")->click();
    EXPECT_THAT(prompter.Shown(), Contains(std::string(kNonHexMessage)));
    EXPECT_EQ(base->selectedText(), "12G");
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ViewWidget, ACheckBoxClickWritesTheRegister) {
    CRegisterView& v = Make(9);
    qobject_cast<QCheckBox*>(v.Control(Row("Local0 Remap"), 0))->click();
    EXPECT_THAT(Calls(), Contains("QivRegisterWrite(4, 0)"));
    EXPECT_FALSE(qobject_cast<QCheckBox*>(v.Control(Row("Local0 Remap"), 0))->isChecked());
}

TEST_F(ViewWidget, OnlyControlsTheUserCanChangeAreTabStops) {
    CRegisterView& v = Make(View6273Pci);
    size_t indicators = 0;
    for (size_t row = 0; row < v.Model().RowCount(); ++row) {
        const auto& controls = v.Model().Row(row).controls;
        for (size_t c = 0; c < controls.size(); ++c) {
            if (controls[c].kind != ControlKind::Check && controls[c].kind != ControlKind::Radio) continue;
            const size_t buttons = controls[c].kind == ControlKind::Radio ? controls[c].choices.size() : 1;
            for (size_t i = 0; i < buttons; ++i)
                EXPECT_EQ(v.Control(row, c, i)->focusPolicy() == Qt::NoFocus, controls[c].indicator)
                    << v.Model().Row(row).label << " " << controls[c].label;
            indicators += controls[c].indicator ? buttons : 0;
        }
    }
    EXPECT_GE(indicators, 30u) << "the base-address rows' decode indicators";
}

TEST_F(ViewWidget, OkClosesTheWindow) {
    CRegisterView& v = Make(9);
    v.setAttribute(Qt::WA_DeleteOnClose, false);
    v.Button("OK")->click();
    EXPECT_FALSE(v.isVisible());
}

TEST_F(ViewWidget, ABitFieldDialogsValueIsMergedIntoThePart) {
    CRegisterView& v = Make(9);
    v.SetDialogRunner([](BitFieldModel& dialog, QWidget*) -> std::optional<uint32_t> {
        dialog.Click(0);  // "Configuration Register Big Endian Mode"
        return dialog.Accept().accepted ? std::optional(dialog.Value()) : std::nullopt;
    });
    v.DetailsButton(Row("Endian Descriptor"))->click();
    EXPECT_THAT(Calls(), Contains("QivRegisterWrite(C, 1)"));
    EXPECT_EQ(v.Field(Row("Endian Descriptor"))->text(), "01");
}

class DeferredWidget : public ViewWidget {
protected:
    DeferredWidget() : ViewWidget(ChipQ620) {}
};

TEST_F(DeferredWidget, ClosingAfterTypingAsksAndNoClosesWithoutWriting) {
    CRegisterView& v = Make(21);
    v.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_NE(v.Button("A&pply"), nullptr);
    TypeInto(v.Field(Row("Local Space0 Remap")), "10");
    prompter.Expect(PromptAnswer::No);
    v.close();
    EXPECT_FALSE(v.isVisible());
    EXPECT_THAT(prompter.Shown(), ElementsAre("Register values have been changed.\n\nDo you want to update the QIV chip?"));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(DeferredWidget, DetailsPutTheDialogsValueIntoTheField) {
    CRegisterView& v = Make(21);
    v.SetDialogRunner([](BitFieldModel& dialog, QWidget*) -> std::optional<uint32_t> {
        dialog.Click(4);  // "PCI Arbiter Enable", bit 16
        return dialog.Accept().accepted ? std::optional(dialog.Value()) : std::nullopt;
    });
    v.DetailsButton(Row("PCI Bus Control"))->click();
    EXPECT_EQ(v.Field(Row("PCI Bus Control"))->text(), "00010000");
    EXPECT_TRUE(Calls().empty());
    Key(v.Field(Row("PCI Bus Control")), Qt::Key_Return);  // Enter is OK
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(98, 10000)", "QivRegisterRead(98)"));
}

TEST_F(DeferredWidget, EnableBoxesFollowTheField) {
    CRegisterView& v = Make(21);
    auto* enable = qobject_cast<QCheckBox*>(v.Control(Row("Local Space1 Remap"), 0));
    TypeInto(v.Field(Row("Local Space1 Remap")), "12340001");
    v.Field(Row("Local Space0 Remap"))->setFocus();  // leaving the field
    Settle();
    EXPECT_TRUE(enable->isChecked());
    enable->click();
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
    EXPECT_TRUE(Calls().empty());
    v.close();  // nothing changed: no question
    EXPECT_TRUE(prompter.Shown().empty());
}

TEST_F(ViewWidget, TheDmaViewsButtonsDriveTheSimulatedChannel) {
    for (uint32_t i = 0; i < 0x40; ++i) Board().Ram().SetByte(0x1000 + i, static_cast<uint8_t>(0x40 - i));
    CRegisterView& v = Make(12);
    const size_t command = RowIn(v.Model(), "Command/Status");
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
    for (uint32_t i = 0; i < 0x40; ++i) EXPECT_EQ(Board().CommonBuffer().Byte(i), 0x40 - i) << i;
    EXPECT_EQ(qobject_cast<QLabel*>(v.Control(command, 4))->text(), "Transfer \n  Complete / Ready");
    EXPECT_EQ(v.Field(command)->text(), "11");
    // The dual-address indicator keeps its state when clicked.
    auto* only32 = qobject_cast<QCheckBox*>(v.Control(Row("DMA 0 PCI Dual Address"), 0));
    only32->click();
    EXPECT_TRUE(only32->isChecked());
}

TEST_F(DeferredWidget, TheQ620CommandRegistersAreDecodedNotShown) {
    CRegisterView& v = Make(20);
    const size_t command = Row("Command/Status(224h)");
    EXPECT_FALSE(v.Field(command)->isVisibleTo(&v));
    EXPECT_TRUE(v.Field(Row("Transfer Byte Count"))->isVisibleTo(&v));
    auto* done = qobject_cast<QCheckBox*>(v.Control(command, 1));
    EXPECT_EQ(done->text(), "DMA Done/Ready");
    EXPECT_TRUE(done->isChecked());
    done->click();
    EXPECT_TRUE(done->isChecked());
    qobject_cast<QPushButton*>(v.Control(command, 4))->click();  // "Clear Interrupt"
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(224, 18)", "QivRegisterReadAll(200, 54)"));
}

TEST_F(DeferredWidget, TheQueueSizeStandsBesideTheConfiguration) {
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
    EveryView() : RegviewFixture(GetParam().chip) {}
};

TEST_P(EveryView, OpensFromItsMenuAndComesToTheFrontWithoutRereading) {
    CMainFrame frame(*app, ProgramToolWindows());
    app->Context().SetFrame(&frame);
    for (const RegisterCommand& command : RegisterMenuFor(GetParam().chip)->commands) {
        if (command.viewNumber == 23) continue;  // the CPU registers need serial mode
        SCOPED_TRACE(std::string(command.menuText));
        frame.OpenToolWindow(command.viewNumber);
        QWidget* window = frame.ToolWidget(command.viewNumber);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle().toStdString(), FindRegisterGroup(command.viewNumber)->caption);
        ForgetCalls();
        frame.OpenToolWindow(command.viewNumber);
        EXPECT_EQ(frame.ToolWidget(command.viewNumber), window);
        EXPECT_TRUE(Calls().empty());
        static_cast<CRegisterView*>(window)->Button("OK")->click();
        Settle();
        EXPECT_EQ(frame.ToolWidget(command.viewNumber), nullptr);
    }
    app->Context().SetFrame(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Chips, EveryView,
                         ::testing::Values(ChipCase{Chip6271}, ChipCase{Chip6273}, ChipCase{ChipQ620}, ChipCase{Chip6275}),
                         [](const auto& test) { return "Chip" + std::string(ChipInfoFor(test.param.chip)->simName); });

}  // namespace
