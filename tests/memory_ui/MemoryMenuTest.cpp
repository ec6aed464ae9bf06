// "&Memory" in the program's main window on simulated boards: the window
// opens in PCI and in serial mode (the emulated board over a pty), and what
// it writes is what the console's display then shows.

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "console/ConsoleSession.h"
#include "console/ui/ConsolePane.h"
#include "memory/ui/MemoryWindow.h"
#include "regviews_ui/WidgetEvents.h"
#include "support/SimulatedProgram.h"

namespace {

// The program as `tarvik --simulate` starts it, with its main window.
class MemoryMenu : public ::testing::Test {
protected:
    CMemoryWindow* OpenByMenu() {
        QAction* memory = frame->CommandAction(CmdMemory);
        EXPECT_TRUE(memory->isEnabled());
        EXPECT_EQ(memory->shortcut(), QKeySequence("Ctrl+M"));
        memory->trigger();
        Settle();
        EXPECT_FALSE(memory->isEnabled()) << "mode commands wait while a tool window is open";
        return qobject_cast<CMemoryWindow*>(frame->ToolWidget(ViewMemory));
    }
    // Writes 01 02 03 04 at `offset` in bytes, then reads the block there.
    static void FillAndRead(CMemoryWindow& window, const QString& offset) {
        window.SetFillDialogRunner([](QWidget*) { return FillOptions{FillMode::Sequential, 0, 1, 4, {}}; });
        window.WidthButton(1)->click();
        TypeInto(window.OffsetField(), offset);
        window.FillButton()->click();
        window.ReadButton()->click();
    }
    // The console's display of `line` as it runs it: the row below the
    // command's, up to the text column.
    std::string ConsoleShows(const std::string& line) {
        ConsoleSession& console = static_cast<ConsolePane*>(frame->PaneWidget(PaneRole::Console))->Session();
        for (char key : line + "\r") {
            console.Engine().WaitUntilReadyForKey();
            console.KeyChar(key);
        }
        console.Engine().WaitUntilReadyForKey();
        for (int row = 0; row + 1 < kGridRows; ++row)
            if (console.Grid().RowTrimmed(row).ends_with(line)) return console.Grid().Row(row + 1).substr(0, 59);
        ADD_FAILURE() << "the console did not show " << line;
        return {};
    }

    TextPrompter prompter{stderr, PromptAnswer::No};
    SimulatedProgram program{prompter, Chip6273};
    CTarvikApp* app = program.app.get();
    CMainFrame* frame = program.frame.get();
};

TEST_F(MemoryMenu, MemoryOpensInPciModeAndWritesWhatTheConsoleShows) {
    ASSERT_EQ(app->Context().m_mode, ModePci);
    CMemoryWindow* window = OpenByMenu();
    ASSERT_NE(window, nullptr);
    FillAndRead(*window, "300");
    const std::string shown = window->Model().Lines()[0];
    EXPECT_EQ(shown.substr(8), ":  01 02 03 04 00 00 00 00 00 00 00 00 00 00 00 00 ");
    EXPECT_EQ(ConsoleShows("db s0+300 l 10"), shown);
    window->CancelButton()->click();
    Settle();
    EXPECT_EQ(frame->ToolWidget(ViewMemory), nullptr);
    EXPECT_TRUE(frame->CommandAction(CmdMemory)->isEnabled());
}

TEST_F(MemoryMenu, MemoryOpensInSerialModeOnTheEmulatedBoard) {
    ASSERT_EQ(app->SerialConnect(), 1);
    frame->UpdateModeDisplay();
    CMemoryWindow* window = OpenByMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Model().OffsetCaption(), "Local Address");
    FillAndRead(*window, "1000");
    EXPECT_EQ(window->Model().Lines()[0], "00001000:  01 02 03 04 00 00 00 00 00 00 00 00 00 00 00 00 ");
    EXPECT_EQ(ConsoleShows("db 1000 l 10"), window->Model().Lines()[0]);
    window->close();
    Settle();
}

}  // namespace
