/*
 * Tests the text grid that holds console and terminal output as fixed-width rows: how each control
 * character moves the cursor or changes cells in either flavour, wrapping at 100 columns, the
 * scrollback limit, direct overwrites of the cursor row, and clearing. A Recorder observer
 * collects each row the grid reports as the cursor leaves it and counts bells, so the tests check
 * notifications as well as cells. One test feeds the same texts whole and byte by byte and
 * requires both to give identical results.
 */
#include "console/TextGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Observer that keeps every reported row as its own string and counts bells, for comparison after
// Append.
struct Recorder : GridObserver {
    void RowLeft(std::string_view text) override { rows.emplace_back(text); }
    void Bell() override { ++bells; }
    std::vector<std::string> rows;
    int bells = 0;
};

// Row returns the row with its blank cells, so cells past the text compare as spaces, as in "ab
// ".
std::string Cells(const TextGrid& grid, int row, int count) { return grid.Row(row).substr(0, static_cast<size_t>(count)); }

}  // namespace

// One row of the control-character table: flavour, the carriage-return-only flag, the input, the
// expected first eight cells of row 0, and the cursor as {row, column}.
struct ControlCase {
    GridFlavour flavour;
    bool crOnly;
    std::string input;
    std::string row0;  // first 8 cells of row 0
    GridCursor cursor;
};

// Lets gtest name a failing parameter by its input string instead of printing the struct's raw
// bytes.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.input); }

class GridControlCharacters : public ::testing::TestWithParam<ControlCase> {};

TEST_P(GridControlCharacters, InterpretsAsThePaneDoes) {
    const ControlCase& c = GetParam();
    TextGrid grid(c.flavour);
    // The lambda captures c by reference; c comes from GetParam and stays alive for the whole
    // test.
    grid.SetCarriageReturnOnly([&] { return c.crOnly; });
    grid.Append(c.input);
    EXPECT_EQ(Cells(grid, 0, 8), c.row0);
    EXPECT_EQ(grid.Cursor().row, c.cursor.row);
    EXPECT_EQ(grid.Cursor().column, c.cursor.column);
}

// In "a\tb" the tab moves from column 1 to column 4, so b lands there and the cursor ends at
// column 5; in the Console flavour a carriage return moves to a new row unless crOnly is set,
// while the Terminal flavour returns to column 0 of the same row.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridControlCharacters,
    ::testing::Values(
        // Backspace erases, but never the prompt in column 0.
        ControlCase{GridFlavour::Console, false, "&ab\b", "&a      ", {0, 2}},
        ControlCase{GridFlavour::Console, false, "&\b\b\b", "&       ", {0, 1}},
        // The terminal's backspace only moves left.
        ControlCase{GridFlavour::Terminal, false, "ab\b\b\b", "ab      ", {0, 0}},
        ControlCase{GridFlavour::Console, false, "a\tb", "a   b   ", {0, 5}},
        ControlCase{GridFlavour::Console, false, "ab\ncd", "ab      ", {1, 4}},
        // A carriage return starts a new line unless the rule says otherwise.
        ControlCase{GridFlavour::Console, false, "abc\rd", "abc     ", {1, 1}},
        ControlCase{GridFlavour::Console, true, "abc\rd", "dbc     ", {0, 1}},
        ControlCase{GridFlavour::Terminal, false, "abc\rd", "dbc     ", {0, 1}},
        // Vertical tab and form feed are ordinary characters.
        ControlCase{GridFlavour::Console, false, "\x0b\x0c", "\x0b\x0c      ", {0, 2}}));

TEST(TextGrid, BellBeepsAndWritesNothing) {
    TextGrid grid(GridFlavour::Console);
    Recorder recorder;
    grid.SetObserver(&recorder);
    grid.Append("a\ab");
    EXPECT_EQ(recorder.bells, 1);
    EXPECT_EQ(Cells(grid, 0, 3), "ab ");
}

// The expected columns show that a tab near the right edge never places the cursor on the last
// column, even when started a few columns earlier.
TEST(TextGrid, TabStopsBeforeTheLastColumn) {
    TextGrid grid(GridFlavour::Console);
    grid.Append(std::string(97, 'x') + "\t");
    EXPECT_EQ(grid.Cursor().column, 97);
    grid.Append("\b\b\t");
    EXPECT_EQ(grid.Cursor().column, 98);
}

TEST(TextGrid, HundredthCharacterWrapsOnceEvenWhenCarriageReturnStartsALine) {
    TextGrid grid(GridFlavour::Console);
    // 100 x characters fill row 0 exactly; the y wraps to row 1 and no extra blank row appears.
    grid.Append(std::string(100, 'x') + "y");
    EXPECT_EQ(grid.RowTrimmed(0), std::string(100, 'x'));
    EXPECT_EQ(grid.RowTrimmed(1), "y");
    EXPECT_EQ(grid.Cursor().row, 1);
}

TEST(TextGrid, KeepsTheLast199LinesAndABlankBottomRow) {
    TextGrid grid(GridFlavour::Console);
    Recorder recorder;
    grid.SetObserver(&recorder);
    for (int i = 1; i <= 250; ++i) grid.Append((i > 1 ? "\r" : "") + ("line " + std::to_string(i)));
    EXPECT_EQ(grid.Cursor().row, 198);
    EXPECT_EQ(grid.RowTrimmed(0), "line 52");
    EXPECT_EQ(grid.RowTrimmed(197), "line 249");
    EXPECT_EQ(grid.RowTrimmed(198), "line 250");
    EXPECT_EQ(grid.RowTrimmed(199), "");
    // Every row was reported as it was left, in order.
    ASSERT_EQ(recorder.rows.size(), 249u);
    EXPECT_EQ(recorder.rows.front(), "line 1");
    EXPECT_EQ(recorder.rows.back(), "line 249");
}

TEST(TextGrid, WriteAtColumnOverwritesTheCursorRow) {
    TextGrid grid(GridFlavour::Console);
    grid.Append("&db 1000");
    // The first write blanks columns 1 to 98 of the cursor row, clearing "db 1000"; the second
    // then writes "ver" from column 1, and the cursor ends after it at column 4.
    grid.WriteAtColumn(0, "&" + std::string(98, ' '));
    grid.WriteAtColumn(1, "ver");
    EXPECT_EQ(grid.RowTrimmed(0), "&ver");
    EXPECT_EQ(grid.Cursor().column, 4);
}

TEST(TextGrid, ClearBlanksAndHomesTheCursor) {
    TextGrid grid(GridFlavour::Console);
    grid.Append("abc\ndef");
    grid.Clear();
    EXPECT_EQ(grid.RowTrimmed(0), "");
    EXPECT_EQ(grid.RowTrimmed(1), "");
    EXPECT_EQ(grid.Cursor().row, 0);
    EXPECT_EQ(grid.Cursor().column, 0);
}

// Long appends take plain runs in one go; a character at a time takes none.
// Both must leave the same cells, cursor and reported rows, wherever a
// control character falls and whatever bytes surround it.
TEST(TextGrid, AppendingInOneGoMatchesAppendingACharacterAtATime) {
    std::vector<std::string> texts;
    // Each of the five controls is placed at every position 0 through 17 of this run and followed
    // by blanks inside and after "ab", so a control at either end of a run is covered.
    const std::string plain = "0123456789ABCDEF\x01\x06\x0b\x0c\x0e\x7f\x80\xe9\xff_ghijklmnopqrstuvwxyz";
    for (const char control : {'\a', '\b', '\t', '\n', '\r'})
        for (size_t at = 0; at <= 17; ++at) texts.push_back(plain.substr(0, at) + control + plain.substr(at) + "  ab   ");
    // Runs that meet the last column, and rows that end in blanks of every length.
    texts.push_back(std::string(150, 'x') + "\r" + std::string(99, 'y') + "\rz");
    for (size_t blanks = 0; blanks <= 17; ++blanks) texts.push_back("row" + std::string(blanks, ' ') + "q" + std::string(blanks, ' ') + "\n");

    for (const std::string& text : texts) {
        TextGrid whole(GridFlavour::Console), single(GridFlavour::Console);
        Recorder wholeRows, singleRows;
        whole.SetObserver(&wholeRows);
        single.SetObserver(&singleRows);
        whole.Append(text);
        // The one-byte view points at the loop variable, which stays valid for the duration of the
        // Append call.
        for (const char c : text) single.Append(std::string_view(&c, 1));
        EXPECT_EQ(whole.Rows(0, 4), single.Rows(0, 4)) << ::testing::PrintToString(text);
        EXPECT_EQ(whole.Cursor().row, single.Cursor().row) << ::testing::PrintToString(text);
        EXPECT_EQ(whole.Cursor().column, single.Cursor().column) << ::testing::PrintToString(text);
        EXPECT_EQ(wholeRows.rows, singleRows.rows) << ::testing::PrintToString(text);
        EXPECT_EQ(wholeRows.bells, singleRows.bells);
    }
}

TEST(TextGrid, ReportsALeftRowWithoutItsTrailingBlanksOnly) {
    TextGrid grid(GridFlavour::Console);
    Recorder recorder;
    grid.SetObserver(&recorder);
    // The full row wraps, so the carriage return after it leaves an empty one.
    grid.Append("\r  a  b" + std::string(20, ' ') + "\r" + std::string(99, 'x') + "y" + "\r" + std::string(9, ' ') + "c\r");
    EXPECT_EQ(recorder.rows, (std::vector<std::string>{"", "  a  b", std::string(99, 'x') + "y", "", std::string(9, ' ') + "c"}));
}
