// The "Download to IOP" window offscreen, on the simulated 6273 in PCI mode.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <thread>

#include "access/DeviceScan.h"
#include "app/TarvikApp.h"
#include "app/FrameTables.h"
#include "app/ui/ToolWindowCatalog.h"
#include "download/ui/DownloadView.h"
#include "sim/SimQivApi.h"
#include "sim/monitor/PtyBoard.h"
#include "support/NullQivApi.h"
#include "support/FastXmodemClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SimulatedTime.h"

namespace {

namespace fs = std::filesystem;

QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// A click the window takes whenever it next handles its events, as one the
// user makes while a step holds the window.
void PostClick(QWidget* button) {
    // The click is aimed at the button's centre, with the global position matching it.
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        // The events are posted, not sent, so they wait in the queue until a step of the download
        // next handles events. postEvent takes ownership of each event.
        QCoreApplication::postEvent(button, new QMouseEvent(type, centre, global, Qt::LeftButton, held, Qt::NoModifier));
    }
}

void Type(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        // Qt key codes for letters are the uppercase codes. The event's text carries the character
        // as typed.
        const int key = ch.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

class DownloadViewTest : public ::testing::Test {
protected:
    // ctx is built from sim, prompter and time, which are declared before it and so are
    // constructed first.
    DownloadViewTest() : ctx(sim, prompter, time) {
        EXPECT_EQ(ScanBus(ctx), 1);
        // Each 6273 found on the bus is opened, and its download monitor is put on the simulated
        // clock, so that the board's start-up time passes in simulated time.
        for (size_t i = 0; i < ctx.m_scanList.Count(); ++i) {
            if (ctx.m_scanList.At(i)->chipType != Chip6273) continue;
            EXPECT_EQ(OpenDevice(ctx, i), 1);
            monitor = &sim.Bus().Board(i).DownloadMonitor();
            monitor->SetClock(time.Clock());
        }
        auto store = std::make_unique<MemoryRememberedFiles>();
        // The view owns the store. The raw pointer is kept so that the test can read back what the
        // view saved, and it stays valid while the view lives.
        remembered = store.get();
        // The entry under the higher key, File01, is the newest, which is why the combo opens on
        // new.bin.
        remembered->Save({{"File00", "/images/old.bin"}, {"File01", "/images/new.bin"}});
        view = std::make_unique<CDownloadView>(ctx, nullptr, std::move(store), std::make_unique<FastXmodemClock>());
        // The process id in the file name keeps parallel test runs from sharing a file.
        program = (fs::temp_directory_path() / ("tarvik-view-" + std::to_string(::getpid()) + ".bin")).string();
        std::vector<char> bytes(4096);
        // The bytes count up from 1, so RAM byte 0 reads 1 after this file was downloaded.
        std::iota(bytes.begin(), bytes.end(), char{1});
        std::ofstream(program, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~DownloadViewTest() override { fs::remove(program); }

    // A binary image for RAM at 0, ready to go.
    void FillBinaryDownload() {
        // Type index 1 is the binary image, the only type for which address and entry are typed
        // in.
        view->TypeRadio(1)->click();
        view->FileCombo()->setEditText(QString::fromStdString(program));
        view->AddressCombo()->setEditText("0");
        view->EntryCombo()->setEditText("0");
    }

    SimQivApi sim;
    ScriptedPrompter prompter;
    SimulatedTime time;
    DeviceContext ctx;
    SimDownloadMonitor* monitor = nullptr;
    MemoryRememberedFiles* remembered = nullptr;
    std::unique_ptr<CDownloadView> view;
    std::string program;
};

TEST_F(DownloadViewTest, OpensOnRamWithTheHistoryAndNoTypeChecked) {
    EXPECT_EQ(view->windowTitle(), "Download to IOP");
    EXPECT_TRUE(view->RamRadio()->isChecked());
    EXPECT_EQ(view->AddressLabel()->text(), "Download address (Hex):");
    EXPECT_FALSE(view->AddressCombo()->isEnabled());
    EXPECT_FALSE(view->EntryCombo()->isEnabled());
    EXPECT_FALSE(view->ReadBinaryButton()->isEnabled());
    // No file type is checked until the user picks one.
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(view->TypeRadio(i)->isChecked()) << i;
    EXPECT_EQ(view->FileCombo()->currentText(), "/images/new.bin");
    EXPECT_EQ(view->FileCombo()->count(), 2);
    EXPECT_EQ(Items(view->MessageList()).first(), "Ready to download...");
    EXPECT_EQ(view->CloseButton()->text(), "&Close");

    view->FlashRadio()->click();
    EXPECT_EQ(view->AddressLabel()->text(), "Flash Offset (Hex):");
    EXPECT_TRUE(view->AddressCombo()->isEnabled());
    EXPECT_TRUE(view->ReadBinaryButton()->isEnabled());
    view->TypeRadio(0)->click();  // COFF for FLASH
    view->RamRadio()->click();
    EXPECT_FALSE(view->TypeRadio(0)->isChecked());
    view->FlashRadio()->click();
    // Each memory keeps its own type choice, so going back to FLASH restores COFF.
    EXPECT_TRUE(view->TypeRadio(0)->isChecked()) << "FLASH keeps its COFF";
}

TEST_F(DownloadViewTest, DownloadFillsTheListAndTheProgressThenIdles) {
    view->show();
    FillBinaryDownload();
    EXPECT_TRUE(view->AddressCombo()->isEnabled());
    view->DownloadButton()->click();

    const QStringList lines = Items(view->MessageList());
    EXPECT_EQ(lines.first(), "Starting download...");
    EXPECT_EQ(lines.last(), "Download Completed Successfully");
    const QScrollBar* scroll = view->MessageList()->verticalScrollBar();
    EXPECT_EQ(scroll->value(), scroll->maximum()) << "the last line stays in view";
    EXPECT_EQ(view->StatusLine()->text(), "");
    EXPECT_EQ(view->Progress()->value(), 100);
    EXPECT_TRUE(view->ProgressText()->text().startsWith("4 KB of 4 KB")) << view->ProgressText()->text().toStdString();
    EXPECT_EQ(view->CloseButton()->text(), "&Close");
    EXPECT_TRUE(view->DownloadButton()->isEnabled());
    EXPECT_EQ(view->FileCombo()->itemText(0).toStdString(), program) << "the file heads the history";
    EXPECT_EQ(view->AddressCombo()->itemText(0), "0");
}

TEST_F(DownloadViewTest, CancelDuringADownloadReturnsToReady) {
    view->show();
    FillBinaryDownload();
    QString closeTextWhileBusy;
    bool downloadEnabledWhileBusy = true;
    // A zero-time timer fires the first time the download handles events, while the window is
    // busy. A click on Close at that moment means Cancel.
    QTimer::singleShot(0, view.get(), [&] {
        closeTextWhileBusy = view->CloseButton()->text();
        downloadEnabledWhileBusy = view->DownloadButton()->isEnabled();
        view->CloseButton()->click();
    });
    view->DownloadButton()->click();
    EXPECT_EQ(closeTextWhileBusy, "&Cancel");
    EXPECT_FALSE(downloadEnabledWhileBusy);
    const QStringList lines = Items(view->MessageList());
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{"*** User Cancelled ***", "", "Ready to download..."}));
    EXPECT_TRUE(view->isVisible()) << "Cancel does not close the window";
}

TEST_F(DownloadViewTest, CancelWhileTheIopStartsLeavesTheWindowOpen) {
    // The IOP's start-up is stretched to 8 s of simulated time, so the click lands inside the wait
    // for it.
    monitor->SetStartUpTime(std::chrono::milliseconds(8000));
    view->show();
    FillBinaryDownload();
    const size_t waitsBefore = time.waits.size();
    time.afterSleep = [&] {
        if (time.waits.size() == waitsBefore + 8) PostClick(view->CloseButton());  // a second or so into the wait
    };
    // Download is called directly so that its result can be checked. The posted click can only be
    // taken inside the download's own event handling.
    EXPECT_FALSE(view->Workflow().Download());
    // Any posted events left after Download returns are handled here, before the window's state is
    // checked.
    QCoreApplication::processEvents();
    const QStringList lines = Items(view->MessageList());
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{"*** User Cancelled ***", "", "Ready to download..."}));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->CloseButton()->text(), "&Close");
    EXPECT_FALSE(monitor->StartedEntry());
}

TEST_F(DownloadViewTest, ACancelTheWindowCouldNotTakeInTimeNeverClosesIt) {
    view->show();
    FillBinaryDownload();
    QObject::connect(view->StatusLine(), &QLineEdit::textChanged, view.get(), [&](const QString& text) {
        // The click is posted when the status line announces the RAM start, after the transfer
        // itself. Even though the window takes it only later, it must be treated as Cancel and
        // must not close the window.
        if (text == "Starting IOP RAM Application....") PostClick(view->CloseButton());
    });
    EXPECT_TRUE(view->Workflow().Download());
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->isVisible()) << "the click meant Cancel";
    EXPECT_EQ(Items(view->MessageList()).value(view->MessageList()->count() - 1), "Download Completed Successfully");
    EXPECT_EQ(view->CloseButton()->text(), "&Close");
}

TEST_F(DownloadViewTest, ATypedPathIsNeverCompletedToALongerRememberedOne) {
    // The older path begins with the program's path, so a completer could extend the typed path to
    // it. Its 0xEE bytes make a wrong choice visible in RAM.
    const std::string older = program + ".old";
    std::ofstream(older, std::ios::binary) << std::string(4096, '\xEE');
    view.reset();
    auto store = std::make_unique<MemoryRememberedFiles>();
    store->Save({{"File00", program}, {"File01", older}});
    view = std::make_unique<CDownloadView>(ctx, nullptr, std::move(store), std::make_unique<FastXmodemClock>());
    view->show();
    EXPECT_EQ(view->FileCombo()->count(), 2) << "a path that begins another stays in the history";

    FillBinaryDownload();
    QApplication::setActiveWindow(view.get());
    view->FileCombo()->lineEdit()->setFocus();
    view->FileCombo()->lineEdit()->clear();
    Type(view->FileCombo()->lineEdit(), QString::fromStdString(program));
    EXPECT_EQ(view->FileCombo()->currentText().toStdString(), program);
    EXPECT_TRUE(view->Workflow().Download());
    std::vector<uint8_t> ram(4096);
    // Reads 4096 bytes from IOP address 0 through the simulated bus. Byte 0 is 1 for the program
    // file and EEh for the older one.
    ASSERT_EQ(sim.QivBusIopRead(ctx.m_hDevice, 0, 0, 1, ram.data(), 4096, QivWidth8), kQivSuccess);
    EXPECT_EQ(ram[0], 1) << "the typed file went to the board, not the .old one";
    fs::remove(older);

    view->FileCombo()->showPopup();
    // Row 1 is the older file, which is then deleted from the open list with the Delete key.
    view->FileCombo()->view()->setCurrentIndex(view->FileCombo()->model()->index(1, 0));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(view->FileCombo()->view(), &del);
    view->FileCombo()->hidePopup();
    EXPECT_EQ(view->FileCombo()->count(), 1) << "Delete on the list forgets the entry";
    EXPECT_EQ(view->FileCombo()->itemText(0).toStdString(), program);
}

TEST_F(DownloadViewTest, ClosingStoresTheFileHistory) {
    view->show();
    FillBinaryDownload();
    view->DownloadButton()->click();
    view->CloseButton()->click();
    EXPECT_FALSE(view->isVisible());
    const auto stored = remembered->Load();
    // The downloaded file is saved under the next key, File02, and the older entries keep their
    // keys.
    EXPECT_EQ(stored.at("File02"), program) << "the newest entry under the highest key";
    EXPECT_EQ(stored.at("File00"), "/images/old.bin");
}

// Serial mode on an emulated board served over a pty.
class SerialDownloadViewTest : public ::testing::Test {
protected:
    SerialDownloadViewTest() {
        MonitorOptions options;
        // The start interval is shortened, as in the emulated-board tests, so the first XModem
        // request comes quickly.
        options.xmodemStartIntervalMs = 20;
        std::string error;
        board = PtyBoard::Create(Chip6273, options, error);
        EXPECT_TRUE(board) << error;
        CommandLine line;
        line.serialDevice = board->DevicePath();
        // ConnectAtStartup returns 1 when it connects to the pty's device path.
        EXPECT_EQ(app.ConnectAtStartup(line), 1);
        view = std::make_unique<CDownloadView>(app.Context(), nullptr, std::make_unique<MemoryRememberedFiles>(),
                                               std::make_unique<FastXmodemClock>());
        file = (fs::temp_directory_path() / ("tarvik-serial-view-" + std::to_string(::getpid()) + ".bin")).string();
        std::vector<char> bytes(8192);
        std::iota(bytes.begin(), bytes.end(), char{5});
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        view->show();
        view->TypeRadio(1)->click();
        view->FileCombo()->setEditText(QString::fromStdString(file));
        // The address and entry are hex, so the 8 KB file is loaded at 10000h and started there.
        view->AddressCombo()->setEditText("10000");
        view->EntryCombo()->setEditText("10000");
    }
    ~SerialDownloadViewTest() override {
        // The view is destroyed before the app shuts down, because it holds the app's context.
        view.reset();
        app.Shutdown();
        fs::remove(file);
    }

    std::unique_ptr<PtyBoard> board;
    ScriptedPrompter prompter;
    // The app takes the prompter, which is declared above it and so exists first. A null QIV API
    // leaves the serial link as the only way to reach the board.
    CTarvikApp app{std::make_unique<NullQivApi>(), prompter, std::make_unique<RecordingSleeper>()};
    std::unique_ptr<CDownloadView> view;
    std::string file;
};

TEST_F(SerialDownloadViewTest, XmodemDownloadShowsItsProgress) {
    std::vector<int> values;
    QObject::connect(view->Progress(), &QProgressBar::valueChanged, [&](int value) { values.push_back(value); });
    view->DownloadButton()->click();
    EXPECT_EQ(Items(view->MessageList()).last(), "Download Completed Successfully");
    EXPECT_EQ(view->Progress()->value(), 100);
    // 8192 bytes are 64 blocks, so more than ten updates shows that the bar moves during the
    // transfer and not only at its end.
    EXPECT_GT(values.size(), 10u) << "the bar moves block by block";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // The board writes its report on its own thread, so it is polled for up to about 1 s.
    for (int i = 0; i < 200 && board->Monitor().LastDownloadReport().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_THAT(board->Monitor().LastDownloadReport(), ::testing::StartsWith("Loaded 8192 bytes into RAM at 00010000h"));
}

TEST_F(SerialDownloadViewTest, CancelSendsTheBoardItsCan) {
    // Cancel once blocks are on their way (before that, the board is left alone).
    QObject::connect(view->Progress(), &QProgressBar::valueChanged, view.get(), [&](int value) {
        // Checking the button text makes the click happen only once. After the cancel the button
        // reads Close again, and a second click would close the window.
        if (value > 0 && view->CloseButton()->text() == "&Cancel") view->CloseButton()->click();
    });
    view->DownloadButton()->click();
    const QStringList lines = Items(view->MessageList());
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{"Serial download: *** User Cancelled ***", "", "Ready to download..."}));
    for (int i = 0; i < 200 && board->Monitor().LastDownloadReport().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(board->Monitor().LastDownloadReport(), "Download cancelled");
    EXPECT_TRUE(prompter.Shown().empty());
}

TEST(DownloadViewCatalog, TheDownloadCommandOpensTheView) {
    EXPECT_TRUE(ProgramToolWindows().Has(ViewDownload));
}

}  // namespace
