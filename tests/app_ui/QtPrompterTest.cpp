#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

#include <thread>

#include "app/ui/QtPrompter.h"

namespace {

// Answers the next box with OK once it shows; `owner` receives the window it stands over.
void AnswerNextBox(QWidget*& owner) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &owner] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        owner = box->parentWidget();
        box->done(QMessageBox::Ok);
        poll->deleteLater();
    });
    poll->start(10);
}

struct Windows {
    Windows() {
        main.show();
        tool.show();
        dialog.show();
        prompter.SetMainWindow(&main);
    }
    QWidget main;
    QWidget tool;
    QDialog dialog{&main};
    CQtPrompter prompter;
};

// A window that counts the times it is drawn.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// The caller may go on with long work at once (a FLASH erase after its
// warning): the windows under the box are drawn before the answer returns,
// not left with a picture of the box until events are handled again.
TEST(QtPrompter, TheWindowsAreDrawnAgainBeforeTheAnswerReturns) {
    PaintCounter window;
    window.show();
    QApplication::processEvents();
    CQtPrompter prompter;
    prompter.SetMainWindow(&window);
    QWidget* shownOver = nullptr;
    AnswerNextBox(shownOver);
    int paintsWhileAsking = 0;
    auto* watch = new QTimer;
    QObject::connect(watch, &QTimer::timeout, [&] { paintsWhileAsking = window.paints; });
    watch->start(1);
    prompter.Message("WARNING: The FLASH is erased before it is programmed.");
    delete watch;
    EXPECT_GT(window.paints, paintsWhileAsking);
}

TEST(QtPrompter, ABoxStandsOverTheOwnerItWasGiven) {
    Windows w;
    EXPECT_EQ(w.prompter.Owner(), &w.main) << "without another owner: the main window";
    QWidget* shownOver = nullptr;
    {
        PromptOwnerScope scope(w.prompter, PromptOwnerOf(&w.dialog));
        AnswerNextBox(shownOver);
        w.prompter.Message("ERROR: Invalid baud rate.");
        EXPECT_EQ(shownOver, &w.dialog);
    }
    EXPECT_EQ(w.prompter.Owner(), &w.main) << "the owner before comes back";
}

TEST(QtPrompter, WithoutAGivenOwnerTheWindowActedInLastOwnsTheBox) {
    Windows w;
    auto* button = new QWidget(&w.tool);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &click);
    EXPECT_EQ(w.prompter.Owner(), &w.tool);

    // A worker's box (the console's) belongs to the main window.
    QWidget* shownOver = nullptr;
    AnswerNextBox(shownOver);
    bool done = false;
    std::thread worker([&] {
        w.prompter.Message("ERROR: Unable to read QIV Register.");
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(shownOver, &w.main);
}

TEST(QtPrompter, LongLinesAreNotBroken) {
    const std::string longest = "   - Clock frequency field (in EEPROM) matches the board frequency (Q620 only)";
    auto box = MakeMessageBox("ERROR: Unable to establish connection - IOP is not responding.\n\n" + longest + "\n",
                              PromptButtons::Ok, PromptIcon::Error, nullptr);
    box->show();
    QCoreApplication::processEvents();
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(QString::fromStdString(longest)));
}

}  // namespace
