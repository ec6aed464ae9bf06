// The memory window's widgets over the simulated 6271 in PCI mode: what they
// show comes from the model, and what the user does reaches it.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "access/HexFormat.h"
#include "access/ParseHex.h"
#include "app/FrameTables.h"
#include "console/ConsoleFixture.h"
#include "memory/ui/MemoryDisplay.h"
#include "memory/ui/MemoryWindow.h"
#include "regviews_ui/WidgetEvents.h"

namespace {

// RAM bytes 0 to 3 are set to 11 22 33 44 so that reads and writes at offset 0 have known
// contents.
class MemoryWindowWidget : public ConsoleFixture {
protected:
    MemoryWindowWidget() {
        prompter.Clear();
        SetRam(0, {0x11, 0x22, 0x33, 0x44});
    }
    // The window is made through the program's tool-window table. The environment's first callback
    // counts console refreshes. Showing, activating and settling the window let the focus and
    // default-button tests see real focus.
    CMemoryWindow& Open() {
        const ToolWindowEnv env{Ctx(), {[this] { ++refreshes; }, {}}, owner};
        QWidget* widget = ProgramToolWindows().Make(ViewMemory, env);
        window = qobject_cast<CMemoryWindow*>(widget);
        EXPECT_NE(window, nullptr);
        window->show();
        window->activateWindow();
        Settle();
        return *window;
    }

    QWidget owner;  // the main window's stand-in; it deletes the window
    CMemoryWindow* window = nullptr;
    int refreshes = 0;
};

TEST_F(MemoryWindowWidget, OpensOnTheFirstMappedSpaceInLongs) {
    CMemoryWindow& w = Open();
    // Opening the window asks the console to refresh exactly once.
    EXPECT_EQ(refreshes, 1) << "the console reads its variables again";
    EXPECT_EQ(w.windowTitle(), "Memory Display");
    EXPECT_EQ(w.SpaceGroup()->title(), "Memory Spaces and Buffer");
    // A 6271 maps local spaces 0 and 1 only.
    const std::pair<MemorySpace, bool> spaces[] = {{MemorySpace::S0, true},  {MemorySpace::S1, true},
                                                   {MemorySpace::S2, false}, {MemorySpace::S3, false},
                                                   {MemorySpace::DmaBuffer, true}};
    // A disabled button marks a space whose base address is unmapped; the DMA buffer is enabled
    // here.
    for (const auto& [space, enabled] : spaces) EXPECT_EQ(w.SpaceButton(space)->isEnabled(), enabled);
    EXPECT_TRUE(w.SpaceButton(MemorySpace::S0)->isChecked());
    EXPECT_EQ(w.SpaceButton(MemorySpace::DmaBuffer)->text(), "DMA buf");
    EXPECT_EQ(w.OffsetCaption()->text(), "Offset from S0");
    EXPECT_TRUE(w.WidthButton(4)->isChecked());
    EXPECT_EQ(w.WidthButton(2)->text(), "16 Bit");
    EXPECT_EQ(w.OffsetField()->text(), "0");
    EXPECT_EQ(w.OffsetField()->maxLength(), 8);
    EXPECT_TRUE(w.ReadButton()->isDefault());
    EXPECT_FALSE(w.WriteButton()->isEnabled());
    EXPECT_EQ(w.Display()->font().pixelSize(), CMemoryDisplay::kFontPixels);
    EXPECT_TRUE(QFontInfo(w.Display()->font()).fixedPitch());

    w.SpaceButton(MemorySpace::DmaBuffer)->click();
    EXPECT_EQ(w.OffsetCaption()->text(), "Offset from DMA Buffer");
    EXPECT_EQ(w.Model().Space(), MemorySpace::DmaBuffer);
}

TEST_F(MemoryWindowWidget, ButtonsReadAndStepInTheChosenWidth) {
    CMemoryWindow& w = Open();
    w.WidthButton(2)->click();
    TypeInto(w.OffsetField(), "0");
    // Read Block is the default button, so Return in the offset field reads. Bytes 11 22 33 44 in
    // words show as 2211 4433. The 20 characters checked are 8 address digits, ":  " and 9 more.
    Key(w.OffsetField(), Qt::Key_Return);  // Enter is Read Block
    ASSERT_EQ(w.Model().Lines().size(), 16u);
    EXPECT_EQ(w.Model().Lines()[0].substr(0, 20), Hex(Variable("s0"), 8) + ":  2211 4433");
    EXPECT_TRUE(w.WriteButton()->isEnabled());

    w.NextButton()->click();
    EXPECT_EQ(w.OffsetField()->text(), "00000100");
    EXPECT_EQ(w.Model().CurrentOffset(), 0x100u);
}

TEST_F(MemoryWindowWidget, ARefusedOffsetTakesTheFocus) {
    CMemoryWindow& w = Open();
    TypeInto(w.OffsetField(), "xyz");
    // Focus starts on the Read button so that the move back to the offset field can be seen.
    w.ReadButton()->setFocus();
    w.ReadButton()->click();
    EXPECT_EQ(prompter.Shown(), std::vector<std::string>{std::string(kNonHexMessage)});
    EXPECT_TRUE(w.OffsetField()->hasFocus());
    EXPECT_TRUE(w.WriteButton()->isEnabled()) << "even a failed read enables Write Block";
}

// The first read at 0 uses the default width of 4, and Write copies that block to 0x40 in the same
// byte order. The fill runner replaces the dialog, and a runner returning nullopt stands for a
// cancelled dialog, after which nothing is written.
TEST_F(MemoryWindowWidget, WriteAndFillChangeTheBoard) {
    CMemoryWindow& w = Open();
    w.ReadButton()->click();
    TypeInto(w.OffsetField(), "40");
    w.WriteButton()->click();
    EXPECT_EQ(Ram(0x40), 0x11);
    EXPECT_EQ(Ram(0x43), 0x44);

    w.SetFillDialogRunner([](QWidget*) { return FillOptions{FillMode::Sequential, 0, 1, 4, {}}; });
    w.WidthButton(1)->click();
    TypeInto(w.OffsetField(), "80");
    w.FillButton()->click();
    EXPECT_EQ(Ram(0x80), 0x01);
    EXPECT_EQ(Ram(0x83), 0x04);
    // The 15 characters after the address are ":  " followed by the four filled bytes.
    EXPECT_EQ(w.Model().Lines()[0].substr(8, 15), ":  01 02 03 04 ");

    w.SetFillDialogRunner([](QWidget*) { return std::nullopt; });  // the dialog cancelled
    TypeInto(w.OffsetField(), "0");
    w.FillButton()->click();
    EXPECT_EQ(Ram(0), 0x11);
}

// A fill that shows its progress stops at the dialog's Cancel and says how
// far it came.
TEST_F(MemoryWindowWidget, AFillCanBeCancelledFromItsProgress) {
    CMemoryWindow& w = Open();
    // Base address 2 is the s0 window on a 6271, so the fill covers all of it a byte at a time.
    const uint32_t size = Board().BarSize(2);  // the whole s0 window, a byte at a time
    w.SetFillDialogRunner([size](QWidget*) { return FillOptions{FillMode::Pattern, 0, 0, size, {0xA5}}; });
    w.WidthButton(1)->click();
    // A delay of 0 makes the progress dialog appear at once.
    w.SetFillProgressDelay(0);
    QTimer poll;
    // The fill runs inside click(), so this 1 ms poll cancels the progress dialog while the fill
    // is under way, as soon as the dialog is visible.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* progress = w.findChild<QProgressDialog*>(); progress && progress->isVisible()) progress->cancel();
    });
    poll.start(1);
    w.FillButton()->click();
    poll.stop();
    ASSERT_EQ(prompter.Shown().size(), 1u);
    const std::string& said = prompter.Shown()[0];
    ASSERT_EQ(said.rfind("Memory fill cancelled: 0x", 0), 0u) << said;
    // The count is parsed from after the first "0x" up to the next space. Requiring byte filled-1
    // to be A5 and byte filled not to be checks that the fill stopped exactly at the count it
    // reports.
    const size_t digits = said.find("0x") + 2;
    const uint32_t filled = ReadHexField(said.substr(digits, said.find(' ', digits) - digits)).value_or(0);
    EXPECT_GT(filled, 0u);
    EXPECT_LT(filled, size);
    EXPECT_EQ(Ram(filled - 1), 0xA5);
    EXPECT_NE(Ram(filled), 0xA5);
}

TEST_F(MemoryWindowWidget, CancelAndEscapeClose) {
    // Each pass opens a fresh window. QPointer becomes null once the window is deleted, and
    // WA_DeleteOnClose makes closing delete it.
    for (const bool escape : {false, true}) {
        CMemoryWindow& w = Open();
        QPointer<CMemoryWindow> alive(&w);
        w.setAttribute(Qt::WA_DeleteOnClose);
        if (escape)
            Key(w.OffsetField(), Qt::Key_Escape);
        else
            w.CancelButton()->click();
        Settle();
        EXPECT_FALSE(alive) << (escape ? "Escape" : "Cancel");
    }
}

TEST_F(MemoryWindowWidget, SerialModeOffersNoSpaces) {
    // The default CChipAccess answers no calls, but the window reads only the mode.
    Ctx().SetSerialAccess(std::make_unique<CChipAccess>());  // answers nothing; the window needs only the mode
    Ctx().m_pAccess = &Ctx().SerialAccess();
    Ctx().m_mode = ModeSerial;
    CMemoryWindow& w = Open();
    EXPECT_FALSE(w.SpaceGroup()->isEnabled());
    EXPECT_EQ(w.OffsetCaption()->text(), "Local Address");
}

}  // namespace
