/*
 * Tests the line editor that turns single keystrokes into finished command lines and echoes them
 * into a console text grid after a "&" prompt. Each test feeds keys through the fixture's Type
 * helper, which returns the last line the editor completed, then checks the grid's rows and
 * cursor. The editor also reads the fixture's serial flag through a callback, so a test can change
 * that flag before it types.
 */
#include "console/LineEditor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LineEditorTest : public ::testing::Test {
protected:
    // The prompt is written first so column 0 holds "&" before any key arrives, which the
    // backspace tests rely on.
    LineEditorTest() { grid.Append("&"); }

    // Only the last completed line is kept: keys after the last Enter that finish nothing leave it
    // as it was, and input that never completes a line gives nullopt.
    std::optional<std::string> Type(const std::string& keys) {
        std::optional<std::string> line;
        for (char key : keys)
            if (auto done = editor.Key(key)) line = done;
        return line;
    }

    bool serial = false;
    TextGrid grid{GridFlavour::Console};
    // The lambda captures this and returns serial when called, so a test that sets serial later is
    // seen by the editor without rebuilding it.
    LineEditor editor{grid, [this] { return serial; }};
};

}  // namespace

TEST_F(LineEditorTest, EnterCompletesTheLineAndEchoes) {
    EXPECT_EQ(Type("db 0\r"), "db 0");
    EXPECT_EQ(grid.RowTrimmed(0), "&db 0");
    EXPECT_EQ(grid.Cursor().row, 1);
    // Line feeds are ignored.
    EXPECT_EQ(Type("\nver\n\r"), "ver");
}

TEST_F(LineEditorTest, BackspaceRemovesTheLastCharacterButNotThePrompt) {
    EXPECT_EQ(Type("dbx\b 0\r"), "db 0");
    EXPECT_EQ(grid.RowTrimmed(0), "&db 0");
    grid.Append("&");
    // The cursor is on row 1 after the first line, so this line is checked there; three backspaces
    // on a bare prompt remove nothing before the typed "v".
    EXPECT_EQ(Type("\b\b\bv\r"), "v");
    EXPECT_EQ(grid.RowTrimmed(1), "&v");
}

TEST_F(LineEditorTest, EscapeDropsTheTypedLineAndIsNotStored) {
    EXPECT_EQ(Type("db 2000\x1b"), std::nullopt);
    EXPECT_EQ(grid.RowTrimmed(0), "&");
    EXPECT_EQ(grid.Cursor().column, 1);
    EXPECT_EQ(Type("ver\r"), "ver");
    EXPECT_EQ(grid.RowTrimmed(0), "&ver");
    grid.Append("&");
    EXPECT_EQ(Type("\x1b\r"), "") << "Escape on an empty line leaves nothing behind";
}

TEST_F(LineEditorTest, SerialEnterMovesDownExactlyOnce) {
    serial = true;
    // The grid gets the same flag for its carriage-return-only rule, so the echoed Enter and the
    // grid agree on a single move down.
    grid.SetCarriageReturnOnly([this] { return serial; });
    Type("ver\r");
    EXPECT_EQ(grid.Cursor().row, 1);
    EXPECT_EQ(grid.Cursor().column, 0);
}

TEST_F(LineEditorTest, HistoryRecallsNewestFirstThenAnEmptyEntryThenWraps) {
    Type("one\r");
    Type("two\r");
    Type("three\r");
    grid.Append("&");
    const char* expected[] = {"three", "two", "one", "", "three"};
    for (const char* text : expected) {
        editor.RecallPrevious();
        // Three lines filled rows 0 to 2, so the new prompt and each recalled entry sit on row 3.
        EXPECT_EQ(grid.RowTrimmed(3), "&" + std::string(text));
    }
    EXPECT_EQ(Type("\r"), "three");
}

TEST_F(LineEditorTest, DownArrowWalksForwardAndWrapsToTheFirst) {
    Type("one\r");
    Type("two\r");
    grid.Append("&");
    editor.RecallNext();  // past the count: back to the first entry
    EXPECT_EQ(grid.RowTrimmed(2), "&one");
    editor.RecallNext();
    EXPECT_EQ(grid.RowTrimmed(2), "&two");
    EXPECT_EQ(Type(" x\r"), "two x");
}

TEST_F(LineEditorTest, HistoryKeepsTenEntries) {
    for (int i = 0; i < 12; ++i) Type("c" + std::to_string(i) + "\r");
    grid.Append("&");
    editor.RecallPrevious();
    EXPECT_EQ(Type("\r"), "c11");
}

TEST_F(LineEditorTest, TypingPastTheLineStartsOverAtItsFront) {
    EXPECT_EQ(Type(std::string(99, 'a') + "\r"), std::string(99, 'a'));
    // 99 characters fit; typing 100 'a' and then "bc" starts the line over, so only "bc" is
    // returned.
    EXPECT_EQ(Type(std::string(100, 'a') + "bc\r"), "bc");
}
