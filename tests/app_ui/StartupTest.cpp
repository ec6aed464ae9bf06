/*
 * Covers what follows the start-up screen: the Select an Option dialog shown when no PCI board is
 * found, with its edit, connect and exit paths, and the naming of each port's device. It also
 * covers the note and properties sheet for devices without entries, and when the start-up work and
 * screen run relative to the first paint. Most tests begin with FrameFixture::Start, which quiets
 * the screen, and then call OnStartupMessage themselves with the state to show.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include "QtTestSupport.h"
#include "app/ui/PropertySheet.h"
#include "app/ui/SelectOptionDlg.h"
#include "serial/SerialLink.h"
#include "serial/ui/SettingsPortNames.h"

namespace {

TEST(Startup, NoBoardOffersSelectAnOptionAndExitEndsTheProgram) {
    FrameFixture f;
    f.Start();
    // m_matchState is what the scan left with no board.
    WithModal([&] { f.frame->OnStartupMessage(f.Ctx().m_matchState); },
              [](QDialog& dialog) {
                  auto* options = qobject_cast<CSelectOptionDlg*>(&dialog);
                  ASSERT_NE(options, nullptr);
                  EXPECT_EQ(options->windowTitle(), "Select an Option");
                  EXPECT_EQ(options->ChipList()->currentIndex(), -1);
                  options->ExitButton()->click();
              });
    Settle();
    EXPECT_FALSE(f.frame->isVisible()) << "the close request ended the program";
    EXPECT_TRUE(f.prompter.Shown().empty()) << "no properties-file note without a board";
}

TEST(Startup, EditValuesNeedsAChipAndOpensItsEepromWindow) {
    FrameFixture f;
    f.Start();
    // A match state of 1 brings up the option dialog as well.
    WithModal([&] { f.frame->OnStartupMessage(1); },
              [&](QDialog& dialog) {
                  auto& options = static_cast<CSelectOptionDlg&>(dialog);
                  // With no chip chosen, Edit only complains and the dialog stays.
                  options.EditButton()->click();
                  EXPECT_TRUE(options.isVisible());
                  EXPECT_EQ(f.prompter.Shown().back(), "ERROR: Please select which QIV chip type to edit values for.");
                  // Row 3 is Chip6275.
                  options.ChipList()->setCurrentIndex(3);
                  options.EditButton()->click();
              });
    Settle();
    EXPECT_TRUE(f.frame->isVisible());
    EXPECT_EQ(f.Ctx().m_device.chipType, Chip6275);
    EXPECT_NE(f.frame->ToolWidget(View6275Eeprom), nullptr) << "the 6275 EEPROM window";
}

TEST(Startup, ClosingTheFileUtilityOffersTheChoiceAgain) {
    FrameFixture f;
    f.Start();
    // The edit chip plus the serial EEPROM command opens the 6271's file-utility window.
    f.frame->Model().SetEditChip(Chip6271);
    f.frame->RunCommand(CmdSerialEeprom);
    QWidget* window = f.frame->ToolWidget(View6271Eeprom);
    ASSERT_NE(window, nullptr);
    bool offered = false;
    WithModal([&] {
                  // The close and the events after it run inside open, so the dialog is caught
                  // whichever of them brings it up.
                  window->close();
                  Settle();
              },
              [&](QDialog& dialog) {
                  auto* options = qobject_cast<CSelectOptionDlg*>(&dialog);
                  offered = options != nullptr;
                  if (options) options->ExitButton()->click();
              });
    EXPECT_TRUE(offered);
}

TEST(Startup, AFailedConnectKeepsTheDialogForAnotherTry) {
    FrameFixture f;
    f.Start();
    // false makes the fake connect fail; ConnectFromTheDialogEntersSerialMode passes true.
    FakeSerialAccess& serial = InstallFakeSerial(f.Ctx(), false, nullptr);
    WithModal([&] { f.frame->OnStartupMessage(1); },
              [&](QDialog& dialog) {
                  auto& options = static_cast<CSelectOptionDlg&>(dialog);
                  // Port row 2 is port 3, and stop-bits row 1 is 1.5.
                  options.Serial().Lists()[0]->setCurrentIndex(2);
                  options.Serial().Lists()[4]->setCurrentIndex(1);
                  options.ConnectButton()->click();
                  EXPECT_TRUE(options.isVisible());
                  // The frame's button still offers to connect.
                  EXPECT_EQ(f.frame->ConnectButton()->text(), "Connect to IOP");
                  options.ExitButton()->click();
              });
    EXPECT_EQ(serial.connectCalls, 1);
    EXPECT_EQ(f.Ctx().m_serial.port, 3u) << "the choices were stored before connecting";
    EXPECT_EQ(f.Ctx().m_serial.stopBits, 1.5f);
}

TEST(Startup, TheDialogNamesAndChangesTheDeviceOfEachPort) {
    // Built before the fixture, so the frame itself already reads the temporary settings.
    TemporarySettings settings;
    FrameFixture f;
    f.Start();
    // Port 3 is list row 2, whose entry shows the override; rows without one show /dev/ttyS(n-1).
    SettingsPortNames::SetDevicePath(3, "/tmp/tarvik-board");
    FakeSerialAccess& serial = InstallFakeSerial(f.Ctx(), false, nullptr);
    WithModal([&] { f.frame->OnStartupMessage(1); },
              [&](QDialog& dialog) {
                  auto& options = static_cast<CSelectOptionDlg&>(dialog);
                  QComboBox* ports = options.Serial().Lists()[0];
                  EXPECT_EQ(ports->itemText(0), "COM 1 (/dev/ttyS0)");
                  EXPECT_EQ(ports->itemText(2), "COM 3 (/tmp/tarvik-board)");
                  EXPECT_EQ(options.DeviceList()->currentText(), "/dev/ttyS0");
                  EXPECT_NE(options.DeviceList()->findText("/tmp/tarvik-board"), -1) << "typed links are offered";

                  ports->setCurrentIndex(1);
                  EXPECT_EQ(options.DeviceList()->currentText(), "/dev/ttyS1");
                  options.DeviceList()->lineEdit()->selectAll();
                  options.DeviceList()->lineEdit()->insert("/dev/ttyUSB0");
                  EXPECT_EQ(ports->itemText(1), "COM 2 (/dev/ttyUSB0)") << "the entry follows the typing";
                  // Connect stores the port and its device, then fails on the fake, so Exit is
                  // what ends the dialog.
                  options.ConnectButton()->click();
                  options.ExitButton()->click();
              });
    EXPECT_EQ(serial.connectCalls, 1);
    EXPECT_EQ(f.Ctx().m_serial.port, 2u);
    EXPECT_EQ(SettingsPortNames().DevicePath(2), "/dev/ttyUSB0") << "stored before connecting";
}

TEST(Startup, TheDialogShowsTheCommandLinesDeviceUntilAnotherIsChosen) {
    TemporarySettings settings;
    FrameFixture f;
    f.Start();
    CSerialChipAccess* access = SerialAccessOf(f.Ctx());
    ASSERT_NE(access, nullptr);
    // The override shows on port 1 only; port 2 keeps its default /dev/ttyS1 throughout.
    access->SetPortNames(std::make_unique<SettingsPortNames>());
    access->SetDeviceOverride("/nonexistent/pts/9");
    WithModal([&] { f.frame->OnStartupMessage(1); },
              [&](QDialog& dialog) {
                  auto& options = static_cast<CSelectOptionDlg&>(dialog);
                  EXPECT_EQ(options.Serial().Lists()[0]->currentText(), "COM 1 (/nonexistent/pts/9)");
                  options.ConnectButton()->click();
                  // Connecting with the shown device unchanged keeps the override as port 1's
                  // path, and the attempt ends in a prompt over the dialog.
                  EXPECT_EQ(access->DevicePathFor(1), "/nonexistent/pts/9") << "connecting as it was keeps --serial";
                  ASSERT_FALSE(f.prompter.Owners().empty());
                  EXPECT_EQ(f.prompter.Owners().back(), &dialog) << "the failure stands over the dialog";
                  // Typing another device replaces port 1's path, and the next failure names it.
                  options.DeviceList()->setEditText("/nonexistent/ttyUSB4");
                  options.ConnectButton()->click();
                  options.ExitButton()->click();
              });
    EXPECT_EQ(access->DevicePathFor(1), "/nonexistent/ttyUSB4");
    EXPECT_EQ(access->DevicePathFor(2), "/dev/ttyS1");
    ASSERT_GE(f.prompter.Shown().size(), 2u);
    EXPECT_NE(f.prompter.Shown().back().find("/nonexistent/ttyUSB4"), std::string::npos)
        << "the failure names the device";
}

TEST(Startup, ConnectFromTheDialogEntersSerialMode) {
    FrameFixture f;
    f.Start();
    // true makes the fake connect succeed.
    InstallFakeSerial(f.Ctx(), true, nullptr);
    WithModal([&] { f.frame->OnStartupMessage(1); },
              [](QDialog& dialog) { static_cast<CSelectOptionDlg&>(dialog).ConnectButton()->click(); });
    Settle();
    EXPECT_EQ(f.Ctx().m_mode, ModeSerial);
    EXPECT_TRUE(f.frame->isVisible());

    // Leaving serial mode without a PCI board offers the choice again.
    WithModal(
        [&] {
            // Settling inside open lets the dialog raised by leaving serial mode be caught.
            f.frame->RunConnectCommand();
            Settle();
        },
        [](QDialog& dialog) { EXPECT_EQ(dialog.windowTitle(), "Select an Option"); });
    EXPECT_EQ(f.Ctx().m_mode, ModeNone);
}

TEST(Startup, DevicesWithoutEntriesGetTheNoteAndTheSheet) {
    FrameFixture f(AppFixture::FourBoards());
    f.Start();
    f.frame->show();
    QApplication::setActiveWindow(f.frame.get());
    f.frame->setFocus();  // as a window manager leaves a window whose panes never had the keys
    // Giving the first scanned device an entry leaves the rest without one, and those are what the
    // note lists.
    f.Ctx().m_propList.Append(*f.Ctx().m_scanList.At(0));
    f.app->Doc().MatchProperties();
    WithModal([&] { f.frame->OnStartupMessage(f.Ctx().m_matchState); },
              [](QDialog& dialog) {
                  EXPECT_NE(qobject_cast<CProperty*>(&dialog), nullptr);
                  EXPECT_EQ(dialog.windowTitle(), "Default Properties");
              });
    ASSERT_FALSE(f.prompter.Shown().empty());
    // Only the note's fixed opening is compared; the devices named after it are not checked.
    EXPECT_EQ(f.prompter.Shown().back().substr(0, 57), "Note: The following PCI device(s) do not have entries in ");
    Settle();
    EXPECT_EQ(f.frame->focusWidget(), f.frame->PaneWidget(PaneRole::Console)) << "typing reaches the console at once";
}

// The start-up work and then the screen wait for the frame to draw itself
// first; the work runs once, and in a window that is never drawn all the
// same; the screen never comes up once it has been dismissed.
TEST(Startup, TheStartUpWorkAndScreenComeAfterTheFrameIsDrawn) {
    FrameFixture shown(AppFixture::FourBoards());
    QPointer<CSplashWnd> splash = shown.frame->Splash();
    int runs = 0;
    bool exposedBefore = false;
    bool screenAfter = false;
    // The callback notes whether the frame was on screen and the start-up screen still hidden when
    // the work ran.
    shown.frame->AfterFirstPaint([&] {
        ++runs;
        exposedBefore = shown.frame->windowHandle()->isExposed();
        screenAfter = !splash->isVisible();
    });
    EXPECT_FALSE(splash->isVisible()) << "not before the frame is drawn";
    shown.frame->show();
    EXPECT_EQ(runs, 0) << "not before the frame is drawn";
    // Up to twenty rounds of events for the screen to appear after the first paint.
    for (int i = 0; i < 20 && !splash->isVisible(); ++i) Settle();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(exposedBefore);
    EXPECT_TRUE(screenAfter);
    // A second paint must not run the work again.
    shown.frame->repaint();
    Settle();
    EXPECT_EQ(runs, 1) << "once only";

    // A window not drawn (started minimised) still starts up.
    FrameFixture hidden(AppFixture::FourBoards());
    int hiddenRuns = 0;
    // Never shown, so the work can only come from the fallback at kAfterFirstPaintLatestMs.
    hidden.frame->AfterFirstPaint([&] { ++hiddenRuns; });
    QElapsedTimer waited;
    // The wait allows five times that limit, and nine tenths of it must pass before the work runs.
    waited.start();
    while (hiddenRuns == 0 && waited.elapsed() < 5 * CMainFrame::kAfterFirstPaintLatestMs) Settle();
    EXPECT_EQ(hiddenRuns, 1);
    EXPECT_GE(waited.elapsed(), CMainFrame::kAfterFirstPaintLatestMs * 9 / 10) << "not before its time";
    Settle();
    // By now the first frame's latest time has passed too, and its work still ran only once.
    EXPECT_EQ(runs, 1) << "the drawn window's work ran once, its time-out too";

    FrameFixture dismissed(AppFixture::FourBoards());
    QPointer<CSplashWnd> early = dismissed.frame->Splash();
    // Cut off from the frame, so dismissing the screen starts nothing else.
    QObject::disconnect(early, nullptr, dismissed.frame.get(), nullptr);
    dismissed.frame->show();
    // Dismissed before the frame has painted, the screen must not come up later.
    early->Dismiss();
    for (int i = 0; i < 5; ++i) Settle();
    // It may already be deleted, hence the null check through QPointer.
    EXPECT_TRUE(early.isNull() || !early->isVisible());
}

TEST(Startup, AKeyPressEndsTheStartUpScreenAndIsSwallowed) {
    FrameFixture f(AppFixture::FourBoards());
    QPointer<CSplashWnd> splash = f.frame->Splash();
    int startupMessages = 0;
    // Gone carries the device count and match state to the frame; this extra connection counts how
    // often it is emitted.
    QObject::connect(splash, &CSplashWnd::Gone, [&](int noDevices, int matchState) {
        ++startupMessages;
        EXPECT_EQ(noDevices, 0);
        EXPECT_EQ(matchState, 2);
    });
    f.frame->show();
    // Startup is called directly instead of Start, so the screen keeps its link to the frame.
    f.frame->Startup("/nonexistent/Tarvik.qiv");

    // Returns false, so it only counts the presses that reach the pane.
    struct KeyCounter : QObject {
        int keys = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            keys += event->type() == QEvent::KeyPress;
            return false;
        }
    } counter;
    QWidget* pane = f.frame->PaneWidget(PaneRole::Console);
    pane->installEventFilter(&counter);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(pane, &key);
    // The first key is taken before the pane sees it and ends the screen at once.
    EXPECT_EQ(counter.keys, 0);
    EXPECT_EQ(startupMessages, 1);
    Settle();
    // The screen is deleted once events settle.
    EXPECT_TRUE(splash.isNull());

    QApplication::sendEvent(pane, &key);
    EXPECT_EQ(counter.keys, 1) << "keys pass again once the screen is gone";
}

}  // namespace
