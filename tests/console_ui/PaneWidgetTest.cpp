// The console and terminal pane widgets under an offscreen QApplication.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <functional>

#include "app/TarvikApp.h"
#include "console/ui/ConsolePane.h"
#include "console/ui/TerminalPane.h"
#include "sim/SimQivApi.h"
#include "support/ScriptedPrompter.h"

namespace {

void Press(QWidget& widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
}

void Type(QWidget& widget, const QString& text) {
    for (QChar c : text) Press(widget, c == '\r' ? Qt::Key_Return : 0, QString(c));
}

// Processes events until `done` holds; the console paces runs 600 ms apart.
bool ProcessUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 5000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class ConsolePaneTest : public ::testing::Test {
protected:
    ConsolePaneTest() {
        app.Startup("/nonexistent/Tarvik.qiv");
        window.resize(640, 480);
        pane = new ConsolePane(app.Context(), &window);
        pane->resize(640, 480);
        pane->Session().RefreshVariables();
        window.show();
    }

    ScriptedPrompter prompter;
    CTarvikApp app{std::make_unique<SimQivApi>(SimBus::ForChips(std::vector<ChipType>{Chip6271})), prompter};
    QWidget window;
    ConsolePane* pane;
};

}  // namespace

// A pane as the main window builds it: made at the small size of a fresh
// child widget, shown at its real size afterwards.
class ConsolePaneStart : public ::testing::Test {
protected:
    ConsolePaneStart() {
        app.Startup("/nonexistent/Tarvik.qiv");
        pane = new ConsolePane(app.Context(), &window);
    }
    void Show() {
        window.resize(640, 480);
        pane->resize(640, 480);
        window.show();
        QCoreApplication::processEvents();
    }

    ScriptedPrompter prompter;
    CTarvikApp app{std::make_unique<SimQivApi>(SimBus::ForChips(std::vector<ChipType>{Chip6271})), prompter};
    QWidget window;
    ConsolePane* pane;
};

// The font arrives before the real size.
TEST_F(ConsolePaneStart, ShowsRowZeroOnceItHasItsSize) {
    QFont font = pane->font();
    font.setPixelSize(14);
    pane->setFont(font);
    Show();
    EXPECT_EQ(pane->verticalScrollBar()->value(), 0) << "the prompt on row 0 stays in view";
}

// A pane measures its font when it is set or, at the latest, when the pane
// is shown: nothing measures text while a window is being built.
TEST_F(ConsolePaneStart, MeasuresItsFontWhenShownWithoutOneSet) {
    Show();
    const QFontMetrics metrics(pane->font());
    EXPECT_EQ(pane->verticalScrollBar()->singleStep(), metrics.height() + metrics.leading());
    EXPECT_EQ(pane->horizontalScrollBar()->singleStep(), metrics.averageCharWidth());
}

TEST_F(ConsolePaneTest, TypedCommandsAnswerInTheGrid) {
    Type(*pane, "ver\r");
    ASSERT_TRUE(ProcessUntil([&] { return pane->Session().Grid().RowTrimmed(3) == "April 2000"; }));
    EXPECT_EQ(pane->Session().Grid().RowTrimmed(0), "&ver");
    // Up recalls the line.
    ASSERT_TRUE(ProcessUntil([&] { return !pane->Session().Engine().Busy(); }));
    Press(*pane, Qt::Key_Up);
    EXPECT_EQ(pane->Session().Grid().RowTrimmed(4), "&ver");
}

TEST_F(ConsolePaneTest, DrawsTheGridText) {
    QImage before = pane->viewport()->grab().toImage();
    Type(*pane, "help\r");
    ASSERT_TRUE(ProcessUntil([&] { return !pane->Session().Engine().Busy(); }));
    QCoreApplication::processEvents();
    const QImage after = pane->viewport()->grab().toImage();
    EXPECT_NE(before, after);
}

TEST_F(ConsolePaneTest, QuitClosesTheWindow) {
    Type(*pane, "quit\r");
    EXPECT_TRUE(ProcessUntil([&] { return !window.isVisible(); }));
}

TEST_F(ConsolePaneTest, ClearLeavesThePrompt) {
    Type(*pane, "ver\r");
    ASSERT_TRUE(ProcessUntil([&] { return !pane->Session().Engine().Busy(); }));
    pane->Clear();
    EXPECT_EQ(pane->Session().Grid().RowTrimmed(0), "&");
    EXPECT_EQ(pane->Session().Grid().RowTrimmed(1), "");
}

TEST_F(ConsolePaneTest, PrintsOnePagePerLinesPerPage) {
    QFont font = pane->font();
    font.setPixelSize(14);
    pane->setFont(font);
    for (int i = 0; i < 120; ++i) pane->Session().Grid().Append("\r");  // cursor on row 120: two pages
    QTemporaryDir dir;
    {
        QPdfWriter pdf(dir.filePath("console.pdf"));
        pane->PrintTo(pdf);
    }
    QFile pdf(dir.filePath("console.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.readAll().count("/Type /Page\n"), 2);
}

TEST(TerminalPane, KeysGoToThePortOnlyWhileTheLinkIsUp) {
    // Declared before the pane: its destructor still detaches the reader.
    std::string sent;
    TextSink* attached = nullptr;
    TerminalPane pane;
    pane.Model().SetKeyOutput([&](char key) { sent += key; });
    pane.Model().SetReaderAttachment([&](TextSink* sink) { attached = sink; });

    pane.SetSerialLink(true);
    EXPECT_EQ(attached, &pane.Model().Grid());
    Type(pane, "ab\r");
    EXPECT_EQ(sent, "ab\r");
    // Nothing is echoed.
    EXPECT_EQ(pane.Model().Grid().RowTrimmed(0), "");

    pane.SetSerialLink(false);
    EXPECT_EQ(attached, nullptr);
    EXPECT_FALSE(pane.isEnabled());
    pane.Model().KeyChar('c');
    EXPECT_EQ(sent, "ab\r");
}
