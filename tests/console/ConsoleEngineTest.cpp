// The command engine: splitting, repeats and their pacing, stopping a repeat
// with a key, unknown commands, quit.

#include <algorithm>

#include "ConsoleFixture.h"

using Rows = std::vector<std::string>;

namespace {

size_t Count(const Rows& rows, const std::string& row) {
    return static_cast<size_t>(std::count(rows.begin(), rows.end(), row));
}

const std::string kVersionRow = "April 2000";
const std::string kDbHelpRow = "Display a range of bytes.";

}  // namespace

TEST_F(ConsoleFixture, EveryRunIsFollowedByTheWait) {
    Run("ver");
    EXPECT_EQ(pacing.Waits(), (std::vector<unsigned>{600}));
}

struct RepeatRunCase {
    const char* line;
    size_t versionRuns;
    size_t helpRuns;
};

void PrintTo(const RepeatRunCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class RepeatRuns : public ConsoleFixture, public ::testing::WithParamInterface<RepeatRunCase> {};

TEST_P(RepeatRuns, RunEachCommandAsOftenAsAsked) {
    const Rows rows = Run(GetParam().line);
    EXPECT_EQ(Count(rows, kVersionRow), GetParam().versionRuns);
    EXPECT_EQ(Count(rows, kDbHelpRow), GetParam().helpRuns);
    EXPECT_EQ(pacing.Waits().size(), GetParam().versionRuns + GetParam().helpRuns);
    // One prompt, at the end.
    EXPECT_EQ(rows.back(), "&");
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::string& r) { return r.starts_with("&"); }), 2);
    EXPECT_FALSE(console->Engine().RepeatActive());
}

INSTANTIATE_TEST_SUITE_P(Forms, RepeatRuns,
                         ::testing::Values(RepeatRunCase{"ver r 3", 3, 0}, RepeatRunCase{"ver; r 3", 3, 0},
                                           RepeatRunCase{"ver r 10", 10, 0},  // decimal
                                           RepeatRunCase{"ver r 0", 1, 0}, RepeatRunCase{"ver r -5", 1, 0},
                                           RepeatRunCase{"ver;;help db;", 1, 1},
                                           RepeatRunCase{"ver; help db; r 2", 1, 2},
                                           RepeatRunCase{"help db r 2", 0, 2}));

TEST_F(ConsoleFixture, RunsBetweenRepeatsAreSeparatedByALineBreak) {
    EXPECT_EQ(Run("ver r 2"), (Rows{"&ver r 2", "QIV PCI SDK Version 1.00", "", kVersionRow, "",
                                    "QIV PCI SDK Version 1.00", "", kVersionRow, "&"}));
    // The repeat command writes the prompt after the last run.
    EXPECT_EQ(Run("ver; r 1"), (Rows{"&ver; r 1", "QIV PCI SDK Version 1.00", "", kVersionRow, "", "", "", "&"}));
}

TEST_F(ConsoleFixture, UnknownCommandsAndEmptyLines) {
    EXPECT_EQ(Run("foo"), (Rows{"&foo", "???", "", "&"}));
    EXPECT_EQ(Run("   "), (Rows{"&", "???", "", "&"}));
    EXPECT_EQ(Run("[db 0]"), (Rows{"&[db 0]", "???", "", "&"}));
    // The rest of the line still runs.
    EXPECT_EQ(Run("foo; ver"), (Rows{"&foo; ver", "???", "", "&QIV PCI SDK Version 1.00", "", kVersionRow, "&"}));
}

TEST_F(ConsoleFixture, RepeatCommandAloneRepeatsNothingButPrompts) {
    EXPECT_EQ(Run("r"), (Rows{"&r", "", "", "&"}));
    EXPECT_EQ(Run("r 5"), (Rows{"&r 5", "", "", "&"}));
    EXPECT_TRUE(pacing.Waits().empty());
    EXPECT_FALSE(console->Engine().RepeatActive());
}

TEST_F(ConsoleFixture, TokensBeyondTheTenthAreIgnored) {
    Run("eb s0 inc 1 1 2 3 4 5 6 7");
    EXPECT_EQ(Ram(5), 6);
    EXPECT_EQ(Ram(6), 0);
}

TEST_F(ConsoleFixture, KeyBetweenRunsEndsAnEndlessRepeatWithAPrompt) {
    pacing.Hold();
    Run("help db; r");  // returns when the first run's wait begins
    pacing.Permit(1);
    pacing.WaitForWaits(2);
    console->KeyChar('x');
    pacing.Release();
    Type("");
    const Rows transcript = Transcript();
    EXPECT_EQ(Count(transcript, kDbHelpRow), 2u);
    EXPECT_EQ(pacing.Waits().size(), 2u);
    EXPECT_FALSE(console->Engine().RepeatActive());
    EXPECT_EQ(transcript.back(), "&");
    // The key was taken by the repeat, not by line editing.
    EXPECT_EQ(Run("ver")[0], "&ver");
}

TEST_F(ConsoleFixture, KeyDuringADisplayLetsItFinish) {
    std::atomic<bool> pressed{false};
    onRow = [&](std::string_view row) {
        // The first dump row is complete while the display is still running.
        if (row.find(":  ") == 8 && !pressed.exchange(true)) console->KeyChar(' ');
    };
    const Rows rows = Run("db s0 l 20 r");
    EXPECT_TRUE(pressed);
    EXPECT_EQ(pacing.Waits().size(), 1u);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3], "");
    EXPECT_EQ(rows[4], "&");
}

TEST_F(ConsoleFixture, HelpForRepeatOnceOrUntilAKey) {
    EXPECT_EQ(Count(Run("help r"), "r [expr]"), 1u);
    pacing.Hold();
    Run("help r r");
    console->KeyChar('\r');
    pacing.Release();
    Type("");
    EXPECT_EQ(pacing.Waits().size(), 2u);
}

TEST_F(ConsoleFixture, QuitAsksToCloseAndEndsTheLine) {
    Run("quit; ver");
    EXPECT_TRUE(closeRequested);
    EXPECT_TRUE(console->Engine().CloseRequested());
    EXPECT_TRUE(pacing.Waits().empty());
}

TEST_F(ConsoleFixture, AQuitThatIsRefusedPromptsAgain) {
    Run("quit");
    ASSERT_TRUE(console->Engine().CloseRequested());
    console->Engine().CloseRefused();
    EXPECT_FALSE(console->Engine().CloseRequested());
    EXPECT_EQ(Transcript().back(), "&");
    EXPECT_GT(Run("ver").size(), 1u) << "the console takes lines again";
    EXPECT_EQ(Transcript().back(), "&");
    const size_t rows = Transcript().size();
    console->Engine().CloseRefused();
    EXPECT_EQ(Transcript().size(), rows) << "no prompt without a quit to refuse";
}

TEST_F(ConsoleFixture, ClearLeavesOnlyThePrompt) {
    Run("ver");
    console->Clear();
    EXPECT_EQ(console->Grid().RowTrimmed(0), "&");
    EXPECT_EQ(console->Grid().RowTrimmed(1), "");
    EXPECT_EQ(console->Grid().Cursor().column, 1);
}

namespace {

// A prompter that, like a window system's, can only show its box on the
// thread that typed the lines: a question from the worker waits until that
// thread pumps.
class PumpedPrompter : public Prompter {
public:
    PromptAnswer Ask(const std::string& text, PromptButtons, PromptIcon) override {
        std::unique_lock lock(m_lock);
        m_pending = text;
        m_changed.wait(lock, [&] { return m_pending.empty(); });
        return PromptAnswer::Ok;
    }
    // What the typing thread's pump does: shows (and dismisses) a pending box.
    void Pump() {
        std::lock_guard lock(m_lock);
        if (m_pending.empty()) return;
        shown.push_back(m_pending);
        m_pending.clear();
        m_changed.notify_all();
    }
    std::vector<std::string> shown;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_pending;
};

}  // namespace

// No PCI device and no serial link: what needs the board says so and
// leaves the rest of the line to run; the rest works as ever.
class BoardlessConsole : public ConsoleFixture {
protected:
    BoardlessConsole() : ConsoleFixture(std::vector<ChipType>{}) {}
};

TEST_F(BoardlessConsole, CommandsThatNeedTheBoardSaySo) {
    ASSERT_EQ(Ctx().m_mode, ModeNone);
    EXPECT_FALSE(console->Engine().BoardMissed());
    const Rows rows = Run("vars; ver");
    EXPECT_EQ(Count(rows, kVersionRow), 1u);
    EXPECT_FALSE(console->Engine().BoardMissed());
    for (const char* line : {"reg 0", "pci 0", "db 0", "eb 0 1", "ib 80", "ob 80 1"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Count(Run(line), "No board is connected!"), 1u);
    }
    EXPECT_EQ(Count(Run("reg 0; ver"), kVersionRow), 1u);
    EXPECT_TRUE(console->Engine().BoardMissed());
}

TEST(ConsoleHandOver, AQuestionFromTheWorkerIsServedWhileALineWaits) {
    PumpedPrompter prompter;
    auto sim = std::make_unique<SimQivApi>(SimBus::ForChips(std::vector<ChipType>{Chip6271}));
    sim->Bus().Board(0).Faults().registerWriteFailsAt = SimBoardFaults::kAnyRegister;
    CTarvikApp app(std::move(sim), prompter, std::make_unique<RecordingSleeper>());
    app.Startup("/nonexistent/Tarvik.qiv");
    TestPacing pacing;
    ConsoleSession console(app.Context(), pacing, {});
    console.Engine().SetHandOverPump([&] { prompter.Pump(); });

    // The first line makes the worker ask; the second is typed before it is
    // answered and must not wait forever for the worker.
    for (char c : std::string("reg 78 1\rver\r")) console.KeyChar(c);
    ASSERT_TRUE(console.Engine().WaitUntilReadyForKey());
    EXPECT_EQ(prompter.shown, (std::vector<std::string>{"ERROR: Unable to write to Register"}));
    console.Close();
}
