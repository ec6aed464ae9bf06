/*
 * Drives the hot-link menu and the hot-link editing dialog through the real frame and document,
 * with a scripted prompter recording every message. The tests change the document's table and
 * inspect the rebuilt menu, run programs by row, and use the dialog's per-row check boxes, name
 * boxes and file boxes to check its layout, its copying on OK and its browsing.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QFocusEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

#include "QtTestSupport.h"
#include "app/ui/HotLinksDlg.h"

namespace {

QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    // Separators appear as "--" so that a whole menu compares as one list.
    for (QAction* action : menu->actions()) texts << (action->isSeparator() ? "--" : action->text());
    return texts;
}

TEST(HotLinksUi, MenuShowsTheEnabledEntriesAfterASeparator) {
    FrameFixture f(AppFixture::FourBoards());
    HotLinkTable& table = f.app->Doc().HotLinks();
    // With every row disabled except row 7, the menu holds the dialog entry, a separator and that
    // row.
    for (HotLink& link : table) link.enabled = false;
    table[7] = {"Scope", "scope", true};
    f.Start();
    EXPECT_EQ(MenuTexts(f.frame->HotLinksMenu()), (QStringList{"&Application Hot Links...", "--", "Scope"}));
    EXPECT_EQ(f.frame->HotLinksMenu()->actions()[2]->data().toUInt(), 32806u);

    table[7].enabled = false;
    // The table is changed directly, and even a rejected dialog rebuilds the menu, which leaves no
    // separator without entries.
    WithModal([&] { f.frame->RunHotLinksDialog(); }, [](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(MenuTexts(f.frame->HotLinksMenu()), (QStringList{"&Application Hot Links..."}));
}

TEST(HotLinksUi, AProgramThatCannotStartIsReported) {
    FrameFixture f;
    f.app->Doc().HotLinks()[0] = {"Scope", "/no/such/program --fast", true};
    f.app->Doc().HotLinks()[1] = {"True", "true", true};
    f.frame->RunHotLink(0);
    ASSERT_EQ(f.prompter.Shown().size(), 1u);
    // The message names the row's title and its full command line, and a program that does start
    // adds no message.
    EXPECT_EQ(f.prompter.Shown()[0], "Can't run Scope (/no/such/program --fast)");
    f.frame->RunHotLink(1);
    EXPECT_EQ(f.prompter.Shown().size(), 1u);
}

// Whether the edit shows its whole text: moving the cursor from its start to
// its end does not scroll.
bool ShowsAllOf(QLineEdit& edit) {
    // The cursor rectangle reported to input methods gives the cursor's on-screen x position.
    const auto cursorX = [&edit] { return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(); };
    edit.setCursorPosition(0);
    const int start = cursorX();
    edit.end(false);
    // Had the edit scrolled, the cursor would travel less than the full advance of its text.
    return cursorX() - start >= edit.fontMetrics().horizontalAdvance(edit.text());
}

TEST(HotLinksUi, DialogShowsTheDefaultNamesAndCommandLinesWhole) {
    AppFixture f;
    CHotLinksDlg dialog(nullptr, f.app->Doc(), f.prompter);
    dialog.show();
    // Settle lets layout and show events finish before anything is measured.
    Settle();
    for (size_t row = 0; row < kHotLinkCount; ++row) {
        EXPECT_TRUE(ShowsAllOf(*dialog.TitleEdit(row))) << dialog.TitleEdit(row)->text().toStdString();
        EXPECT_TRUE(ShowsAllOf(*dialog.FileEdit(row))) << dialog.FileEdit(row)->text().toStdString();
    }
    EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width());
}

TEST(HotLinksUi, DialogCopiesRowsOnOkAndRefusesTextsTooLong) {
    AppFixture f;
    CTarvikDoc& doc = f.app->Doc();
    CHotLinksDlg dialog(nullptr, doc, f.prompter);
    EXPECT_EQ(dialog.TitleEdit(0)->text().toStdString(), doc.HotLinks()[0].title);
    dialog.EnabledCheck(8)->setChecked(true);
    dialog.TitleEdit(8)->setText("Nine");
    dialog.FileEdit(8)->setText(QString(256, 'x'));
    // Row 8 is both enabled and given an over-long file, yet after the refusal its enabled flag is
    // still false: no row is copied while any text is too long.
    dialog.accept();
    EXPECT_EQ(f.prompter.Shown().back().substr(0, 38), "The name or the executable file of ite");
    EXPECT_FALSE(doc.HotLinks()[8].enabled) << "nothing copied while a text is too long";

    dialog.FileEdit(8)->setText("/usr/bin/nine");
    dialog.accept();
    EXPECT_EQ(doc.HotLinks()[8], (HotLink{"Nine", "/usr/bin/nine", true}));
}

TEST(HotLinksUi, BrowseNeedsAFileBoxAndStartsInItsDirectory) {
    AppFixture f;
    CHotLinksDlg dialog(nullptr, f.app->Doc(), f.prompter);
    dialog.show();
    dialog.BrowseButton()->click();
    // Browse needs a file box to have held the focus, and without one it only asks for it.
    EXPECT_EQ(f.prompter.Shown().back(), "Position the cursor at the box where\n you want to enter the file name");

    std::string startedIn;
    dialog.SetChooseProgram([&](const std::string& directory) {
        startedIn = directory;
        return std::optional<std::string>("/opt/tools/scope");
    });
    dialog.FileEdit(2)->setText("/usr/local/bin/thing");
    QFocusEvent focus(QEvent::FocusIn);
    // A FocusIn event makes row 2's file box the target without a real focus change, and it
    // already marks the document modified.
    QApplication::sendEvent(dialog.FileEdit(2), &focus);
    EXPECT_TRUE(f.app->Doc().IsModified()) << "entering a box counts as a change";
    dialog.BrowseButton()->click();
    // The chooser starts in the folder of the box's current text, and its answer replaces that
    // text.
    EXPECT_EQ(startedIn, "/usr/local/bin");
    EXPECT_EQ(dialog.FileEdit(2)->text(), "/opt/tools/scope");
}

}  // namespace
