/*
 * Exercises the main window over a set of fake boards: its title, menus, register toolbar, status
 * panes and command enabling as the open chip, the communication mode and the open tool windows
 * change. Helpers read menu titles, type keys, poll the event loop and query command actions by
 * id. Later tests drive closing and a typed quit through the save question, F6 pane switching
 * across a serial connect and disconnect, and status-pane sizing at a large font and at the
 * smallest window size.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>

#include <cstdio>

#include "QtTestSupport.h"
#include "access/DeviceScan.h"
#include "app/ui/ElidedLabel.h"
#include "app/ui/GuiMain.h"
#include "console/ui/ConsolePane.h"

namespace {

QStringList MenuTitles(CMainFrame& frame) {
    QStringList titles;
    for (QAction* action : frame.menuBar()->actions()) titles << action->text();
    return titles;
}

// Processes events until `done` holds or a few seconds have passed.
bool ProcessUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void TypeInto(QWidget& widget, const QString& text) {
    for (QChar c : text) {
        // A carriage return is sent with the Return key code; every other character goes only as
        // event text with no key code.
        QKeyEvent press(QEvent::KeyPress, c == '\r' ? Qt::Key_Return : 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
    }
}

// CommandAction returns nullptr for a command the current chip lacks, so call this only for
// commands that are present.
bool Enabled(CMainFrame& frame, uint32_t commandId) { return frame.CommandAction(commandId)->isEnabled(); }

TEST(MainFrame, StartsInPciModeOnTheFirstBoard) {
    // The first of the four boards is opened at start, and the title, the register menu and the
    // toolbar reflect it.
    FrameFixture f(AppFixture::FourBoards());
    f.Start();
    CMainFrame& frame = *f.frame;
    EXPECT_EQ(frame.windowTitle(), "PCI Mode - Device Selected: Bus 01, Slot 03, Device ID A273, Vendor ID 5E2D");
    EXPECT_EQ(MenuTitles(frame),
              (QStringList{"&File", "&Command", "QIV 62&73 Registers", "Hot &Links", "&Help"}));
    ASSERT_EQ(frame.RegisterToolBar()->actions().size(), 5);
    EXPECT_EQ(frame.RegisterToolBar()->actions()[0]->data().toUInt(), Cmd6273Pci);
    EXPECT_EQ(frame.ConnectButton()->text(), "Connect to IOP");
    EXPECT_EQ(frame.StatusPane(0)->text(), "Communicating through PCI Mode");
    EXPECT_EQ(frame.StatusPane(1)->text(), "Active Pane: Lower");
    EXPECT_EQ(frame.StatusPane(2)->text(), "Communication Mode: PCI");
    for (const uint32_t id : {CmdSelectDevice, CmdResetIop, CmdProperties, Cmd6273Local})
        EXPECT_TRUE(Enabled(frame, id)) << id;
    EXPECT_TRUE(frame.ConnectButton()->isEnabled());
}

TEST(MainFrame, StatusBarNamesThePropertiesFileInUse) {
    const std::string path = ::testing::TempDir() + "shell-status.qiv";
    {
        AppFixture writer(AppFixture::FourBoards());
        writer.Start();
        ASSERT_EQ(writer.app->Doc().WritePropertiesFile(path), 1);
    }
    FrameFixture f(AppFixture::FourBoards());
    f.frame->Startup(path);
    // The fourth pane shows the file's path, and reading it leaves the document unmodified.
    EXPECT_EQ(f.frame->StatusPane(3)->text().toStdString(), path);
    EXPECT_FALSE(f.app->Doc().IsModified());
    std::remove(path.c_str());
}

TEST(MainFrame, RegisterMenuAndToolbarFollowTheChip) {
    FrameFixture f(AppFixture::FourBoards());
    f.Start();
    // Opening board 2 swaps the chip: the register menu is replaced in place, the toolbar grows to
    // seven actions, and commands of the old chip disappear.
    OpenDevice(f.Ctx(), 2);
    EXPECT_EQ(MenuTitles(*f.frame)[2], "Q6&20 Registers");
    EXPECT_EQ(f.frame->menuBar()->actions().size(), 5) << "the register menu is replaced, not added";
    EXPECT_EQ(f.frame->RegisterToolBar()->actions().size(), 7);
    EXPECT_FALSE(Enabled(*f.frame, CmdQ620Cpu)) << "Q620 CPU needs serial mode";
    EXPECT_EQ(f.frame->CommandAction(Cmd6273Local), nullptr);

    OpenDevice(f.Ctx(), 3);
    EXPECT_EQ(MenuTitles(*f.frame)[2], "QIV 62&75 Registers");
    EXPECT_FALSE(Enabled(*f.frame, CmdDownload)) << "no download to a 6275";
}

// "&Message Queue" and "&Memory Controller" share their letter: each press
// of M moves to the next of the two, and Enter chooses.
TEST(MainFrame, ASharedMnemonicReachesEachOfItsMenuItemsInTurn) {
    FrameFixture f(AppFixture::FourBoards());
    f.Start();
    OpenDevice(f.Ctx(), 2);
    f.frame->show();
    // The register menu is the third entry of the menu bar, and it must be popped up before key
    // events move its active action.
    QMenu* menu = f.frame->menuBar()->actions()[2]->menu();
    menu->popup(f.frame->mapToGlobal(QPoint(0, 0)));
    Settle();
    const auto pressM = [menu] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, "m");
        QApplication::sendEvent(menu, &key);
        return menu->activeAction() ? menu->activeAction()->text() : QString();
    };
    EXPECT_EQ(pressM(), "&Message Queue");
    EXPECT_EQ(pressM(), "&Memory Controller");
    EXPECT_EQ(pressM(), "&Message Queue");
    EXPECT_TRUE(menu->isVisible()) << "a shared letter only moves";
    menu->close();
}

// Each pane is as wide as its text at the font in use, on a window wide enough.
TEST(MainFrame, StatusPanesShowTheirWholeTextsAtALargeFont) {
    constexpr int kWideEnough = 1600;
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.5);
    // The font is set application-wide before the frame is built so its panes size from it, and
    // the fixture's scope ends before the font is restored.
    QApplication::setFont(large);
    {
        FrameFixture f(AppFixture::FourBoards());
        f.Start();
        f.frame->show();
        f.frame->resize(kWideEnough, f.frame->height());
        Settle();
        // The last pane is left out of the comparison.
        for (int i = 0; i + 1 < kStatusPaneCount; ++i)
            EXPECT_EQ(f.frame->StatusPane(i)->ShownText(), f.frame->StatusPane(i)->text()) << i;
    }
    QApplication::setFont(normal);
}

TEST(MainFrame, WithoutABoardOnlyPropertiesRemain) {
    FrameFixture f;
    f.Start();
    CMainFrame& frame = *f.frame;
    EXPECT_EQ(frame.windowTitle(), "Tarvik - No device connected");
    EXPECT_EQ(frame.menuBar()->actions().size(), 4) << "no register menu without a chip";
    EXPECT_EQ(frame.RegisterToolBar()->actions().size(), 5) << "the 6271 toolbar stands in";
    EXPECT_EQ(frame.StatusPane(0)->text(), "Select an option");
    // The connect button and the listed board commands are disabled, and only Properties stays on.
    EXPECT_FALSE(frame.ConnectButton()->isEnabled());
    for (const uint32_t id : {CmdSelectDevice, CmdResetIop, CmdSerialEeprom, Cmd6271Local})
        EXPECT_FALSE(Enabled(frame, id)) << id;
    EXPECT_TRUE(Enabled(frame, CmdProperties));
}

TEST(MainFrame, AToolWindowOpensOnceAndHoldsTheModeCommands) {
    FrameFixture f(AppFixture::FourBoards());
    f.Start();
    CMainFrame& frame = *f.frame;
    // Opening a tool window disables the commands that would change the device, and also the
    // connect button, while other register windows such as the PCI one stay enabled.
    frame.CommandAction(Cmd6273Local)->trigger();
    QWidget* window = frame.ToolWidget(View6273Local);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    for (const uint32_t id : {uint32_t(CmdSelectDevice), uint32_t(CmdResetIop), uint32_t(CmdProperties)})
        EXPECT_FALSE(Enabled(frame, id)) << id;
    EXPECT_FALSE(frame.ConnectButton()->isEnabled());
    EXPECT_TRUE(Enabled(frame, Cmd6273Pci));

    frame.CommandAction(Cmd6273Local)->trigger();
    EXPECT_EQ(frame.ToolWidget(View6273Local), window) << "the open window comes forward instead";

    window->close();
    // Settle lets the close be processed before the frame forgets the window and turns the
    // commands back on.
    Settle();
    EXPECT_EQ(frame.ToolWidget(View6273Local), nullptr);
    EXPECT_TRUE(Enabled(frame, CmdResetIop));
    EXPECT_TRUE(frame.ConnectButton()->isEnabled());
}

TEST(MainFrame, DeviceSelectionBlocksRegisterWindows) {
    FrameFixture f(AppFixture::FourBoards());
    f.Start();
    // While the device-selection window is open, register windows and EEPROM access are blocked.
    f.frame->CommandAction(CmdSelectDevice)->trigger();
    EXPECT_FALSE(Enabled(*f.frame, Cmd6273Local));
    EXPECT_FALSE(Enabled(*f.frame, CmdSerialEeprom));
    EXPECT_TRUE(Enabled(*f.frame, CmdSelectDevice)) << "to bring the open window forward";
}

TEST(MainFrame, EditValuesWithoutABoardOpensTheChosenEepromWindow) {
    FrameFixture f;
    f.Start();
    // SetEditChip picks which chip's EEPROM window opens when no board is present.
    f.frame->Model().SetEditChip(ChipQ620);
    f.frame->RunCommand(CmdSerialEeprom);
    ASSERT_NE(f.frame->ToolWidget(ViewQ620Eeprom), nullptr);
    EXPECT_TRUE(f.prompter.Shown().empty()) << "no board is asked in mode None";
}

TEST(MainFrame, ResetOfAnUnknownChipIsReported) {
    // A single board whose chip type is ChipNone reaches the unknown-chip branch of reset.
    FrameFixture f({FakeBoardsApi::MakeBoard(ChipNone, 0x1111, 2)});
    f.Start();
    f.frame->CommandAction(CmdResetIop)->trigger();
    ASSERT_FALSE(f.prompter.Shown().empty());
    EXPECT_EQ(f.prompter.Shown().back(), "ERROR: Unknown QIV Chip type - unable to reset IOP.");
}

TEST(MainFrame, FailedConnectKeepsModeAndButton) {
    FrameFixture f(AppFixture::FourBoards());
    f.Start();
    // The fake serial access refuses to connect, so the frame must try exactly once and leave the
    // mode and the button as they were.
    FakeSerialAccess& serial = InstallFakeSerial(f.Ctx(), false, nullptr);
    EXPECT_FALSE(f.frame->RunConnectCommand());
    EXPECT_EQ(serial.connectCalls, 1);
    EXPECT_EQ(f.Ctx().m_mode, ModePci);
    EXPECT_EQ(f.frame->ConnectButton()->text(), "Connect to IOP");
}

TEST(MainFrame, ConnectAndDisconnectShowTheMode) {
    FrameFixture f(AppFixture::FourBoards());
    f.Start();
    InstallFakeSerial(f.Ctx(), true, nullptr);
    // The same command connects and, when run again, disconnects; connecting switches to the
    // serial chip's register menu, turns CPU access on and turns Properties off.
    ASSERT_TRUE(f.frame->RunConnectCommand());
    EXPECT_EQ(f.frame->windowTitle(), "Serial Mode - Connected to: Device ID: A620,  Vendor ID: 5E2D");
    EXPECT_EQ(f.frame->ConnectButton()->text(), "Disconnect from IOP");
    EXPECT_EQ(MenuTitles(*f.frame)[2], "Q6&20 Registers");
    EXPECT_TRUE(Enabled(*f.frame, CmdQ620Cpu));
    EXPECT_FALSE(Enabled(*f.frame, CmdProperties));

    ASSERT_TRUE(f.frame->RunConnectCommand());
    EXPECT_EQ(f.Ctx().m_mode, ModePci);
    EXPECT_EQ(f.frame->ConnectButton()->text(), "Connect to IOP");
    EXPECT_EQ(MenuTitles(*f.frame)[2], "QIV 62&73 Registers");
}

TEST(MainFrame, KeysOfTheCommands) {
    FrameFixture f(AppFixture::FourBoards());
    const std::pair<uint32_t, const char*> keys[] = {
        {CmdSelectDevice, "Ctrl+S"}, {CmdDownload, "Ctrl+D"},   {CmdSerialEeprom, "Ctrl+E"},
        {CmdResetIop, "Ctrl+R"},     {CmdProperties, "Ctrl+T"}, {CmdConnect, "Alt+A"},
    };
    for (const auto& [id, key] : keys) EXPECT_EQ(f.frame->CommandAction(id)->shortcut(), QKeySequence(key)) << id;
}

TEST(MainFrame, F6SwitchesTheActivePaneAndTheFocusTogether) {
    FrameFixture f(AppFixture::FourBoards());
    f.Start();
    f.frame->show();
    QApplication::setActiveWindow(f.frame.get());
    const auto pressF6 = [&] {
        // Emitting the shortcut's signal directly means the test does not depend on the window
        // really holding keyboard focus.
        for (QShortcut* shortcut : f.frame->findChildren<QShortcut*>())
            if (shortcut->key() == QKeySequence(Qt::Key_F6)) emit shortcut->activated();
        Settle();
    };
    QWidget* terminal = f.frame->PaneWidget(PaneRole::Terminal);
    QWidget* console = f.frame->PaneWidget(PaneRole::Console);
    pressF6();
    // Without a serial link the terminal pane is disabled, so F6 keeps the console active.
    EXPECT_EQ(f.frame->ActivePane(), PaneRole::Console) << "the terminal is disabled without a serial link";
    EXPECT_EQ(f.frame->StatusPane(1)->text(), "Active Pane: Lower");

    InstallFakeSerial(f.Ctx(), true, nullptr);
    ASSERT_TRUE(f.frame->RunConnectCommand());
    pressF6();
    EXPECT_EQ(f.frame->StatusPane(1)->text(), "Active Pane: Upper");
    EXPECT_EQ(f.frame->ActivePane(), PaneRole::Terminal);
    EXPECT_TRUE(terminal->hasFocus());
    pressF6();
    EXPECT_EQ(f.frame->StatusPane(1)->text(), "Active Pane: Lower");
    EXPECT_TRUE(console->hasFocus());

    // F6 first moves to the terminal, so the disconnect has to hand both the active pane and the
    // focus back to the console.
    pressF6();
    ASSERT_TRUE(f.frame->RunConnectCommand());  // disconnect
    EXPECT_EQ(f.frame->ActivePane(), PaneRole::Console) << "the disabled terminal gives the keyboard back";
    EXPECT_TRUE(console->hasFocus());
}

TEST(MainFrame, ClosingAsksToSaveModifiedSettings) {
    FrameFixture f(AppFixture::FourBoards());
    f.Start();
    // A start with boards but no properties file leaves the document modified.
    ASSERT_TRUE(f.app->Doc().IsModified()) << "boards without a properties file";
    f.prompter.Expect(PromptAnswer::Cancel);
    // Cancel keeps the window open, so close() returns false; No then closes without saving.
    EXPECT_FALSE(f.frame->close());
    EXPECT_EQ(f.prompter.Shown().back(),
              "Tarvik settings have been modified.\n\nDo you want to save them before quitting?");
    f.prompter.Expect(PromptAnswer::No);
    EXPECT_TRUE(f.frame->close());
}

}  // namespace

namespace {

TEST(MainFrame, QuitCancelledAtTheSaveQuestionPromptsAgain) {
    FrameFixture f(AppFixture::FourBoards());
    f.Start();
    f.frame->show();
    ASSERT_TRUE(f.app->Doc().IsModified());
    auto& console = static_cast<ConsolePane&>(*f.frame->PaneWidget(PaneRole::Console));
    f.prompter.Expect(PromptAnswer::Cancel);
    // Typing quit into the console leads to the same save question, and the carriage return ends
    // the line.
    TypeInto(console, "quit\r");
    ASSERT_TRUE(ProcessUntil([&] { return !f.prompter.Shown().empty(); })) << "the save question";
    const TextGrid& grid = console.Session().Grid();
    // After Cancel the console writes a fresh prompt on the cursor row instead of closing.
    EXPECT_TRUE(ProcessUntil([&] { return grid.RowTrimmed(grid.Cursor().row) == "&"; })) << "a new prompt";
    EXPECT_TRUE(f.frame->isVisible());
    EXPECT_FALSE(console.Session().Engine().CloseRequested());
}

}  // namespace

namespace {

TEST(MainFrame, TitlesAreTheProgramsOwnTexts) {
    const QString testName = QCoreApplication::applicationName();
    // IdentifyApplication sets the desktop file name; the display name still follows the
    // application name, which shows it set no display name of its own.
    IdentifyApplication();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "tarvik");
    // A display name of its own would be added to every window title.
    QCoreApplication::setApplicationName("renamed");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "renamed");
    // The test binary's own name is restored for the tests that follow.
    QCoreApplication::setApplicationName(testName);
}

TEST(MainFrame, FirstSizeFitsTheScreen) {
    FrameFixture f(AppFixture::FourBoards());
    const QRect available = f.frame->screen()->availableGeometry();
    EXPECT_LE(f.frame->width(), available.width());
    EXPECT_LE(f.frame->height(), available.height());
}

TEST(MainFrame, StatusPanesElideAtTheSmallestSizeAndNeverOverlap) {
    FrameFixture f(AppFixture::FourBoards());
    f.Start();
    f.frame->ShowPropertiesPath("/home/user/boards/bring-up/Tarvik.qiv");
    f.frame->show();
    // Asking for a 1 by 1 window leaves it at the minimum frame size.
    f.frame->resize(1, 1);
    Settle();
    const FrameSize minimum = MinimumFrameSize();
    EXPECT_EQ(f.frame->size(), QSize(minimum.width, minimum.height));
    // At that size every pane keeps its minimum width, starts right of the previous one and shows
    // only text that fits inside it.
    for (int i = 0; i < kStatusPaneCount; ++i) {
        ElidedLabel* pane = f.frame->StatusPane(i);
        EXPECT_GE(pane->width(), kStatusPaneMinimumWidth) << i;
        if (i > 0) {
            EXPECT_LT(f.frame->StatusPane(i - 1)->geometry().right(), pane->geometry().left()) << i;
        }
        EXPECT_LE(pane->fontMetrics().horizontalAdvance(pane->ShownText()), pane->contentsRect().width()) << i;
    }
    // The first pane's text is too long here, so it ends in an ellipsis.
    EXPECT_TRUE(f.frame->StatusPane(0)->ShownText().endsWith(QChar(0x2026)))
        << f.frame->StatusPane(0)->ShownText().toStdString();
}

}  // namespace
