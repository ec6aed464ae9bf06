// Memory display (db, dw, dl) and entry (eb, ew, el) on a simulated 6271,
// whose s0 window shows the board's RAM from local address 0.

#include <algorithm>

#include "ConsoleFixture.h"
#include "support/RecordingFrame.h"
#include "access/HexFormat.h"

using Rows = std::vector<std::string>;

namespace {

// Units shown by the dump rows among `rows`.
size_t UnitsShown(const Rows& rows) {
    size_t units = 0;
    for (const std::string& row : rows) {
        if (row.size() < 11 || row.compare(8, 3, ":  ") != 0) continue;
        // The groups end where the blanks before the text column begin.
        const std::string groups = row.substr(11, row.find("  ", 11) - 11);
        // One more unit than blanks between the groups: "41 42 43 44" has three blanks and counts
        // 4, and a full byte row counts 16.
        units += static_cast<size_t>(std::count(groups.begin(), groups.end(), ' ')) + 1;
    }
    return units;
}

}  // namespace

TEST_F(ConsoleFixture, DisplayLinesShowSixteenBytesThenTheirText) {
    // Twenty bytes, so 0x14 in the command below. 0x00 and 0x7F are not printable and show as '.',
    // while '~' is printable and shows as itself.
    SetRam(0, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 0x00, 0x7F, '~'});
    const std::string s0 = Hex(Variable("s0"), 8);
    // The length after "l" is hex. The second row pads its 12 missing units with 3 blanks each,
    // which gives the 36 blanks, so its text column lines up with the full row above.
    EXPECT_EQ(Run("db s0 l 14"), (Rows{
                                     "&db s0 l 14",
                                     s0 + ":  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP",
                                     Hex(Variable("s0") + 0x10, 8) + ":  51 00 7F 7E " + std::string(36, ' ') + " Q..~",
                                     "",
                                     "&",
                                 }));
}

TEST_F(ConsoleFixture, WordsAndLongsShowTheirBytesInDigitOrder) {
    // RAM is read as little-endian units: bytes 41 42 form the word 4241, and 41 42 43 44 form the
    // long 44434241.
    SetRam(0, {0x41, 0x42, 0x43, 0x44});
    const std::string s0 = Hex(Variable("s0"), 8);
    // Three bytes round up to two words. The text shows each unit's bytes in the order of its
    // digits ("BA" for 4241). The 6 missing words are padded with 5 blanks each, which gives 30.
    EXPECT_EQ(Run("dw s0 3")[1], s0 + ":  4241 4443 " + std::string(30, ' ') + " BADC");
    // One long, padded with 27 blanks for the 3 missing longs of 9 characters each.
    EXPECT_EQ(Run("dl s0 l 4")[1], s0 + ":  44434241 " + std::string(27, ' ') + " DCBA");
}

struct RangeCase {
    const char* command;
    uint32_t start;  // from s0
    // Number of units that UnitsShown counts in the command's rows.
    size_t units;
};

// gtest calls this to name each parameter, so a failing case is shown by its command text.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.command; }

class DisplayRanges : public ConsoleFixture, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(DisplayRanges, StartAndLength) {
    const Rows rows = Run(GetParam().command);
    ASSERT_GE(rows.size(), 2u);
    // The first dump row follows the echoed command at index 0, and its first 8 characters are the
    // start address.
    EXPECT_EQ(rows[1].substr(0, 8), Hex(Variable("s0") + GetParam().start, 8));
    EXPECT_EQ(UnitsShown(rows), GetParam().units);
}

// Without a length, 0x80 bytes are shown. A second number above the start is taken as an end, and
// one below it as a length. An end equal to the start and "l 0" each give one unit, a length of 0
// gives the default, and tokens that cannot be parsed or that follow "l n" are ignored. Commas
// work like blanks.
INSTANTIATE_TEST_SUITE_P(
    Forms, DisplayRanges,
    ::testing::Values(RangeCase{"db s0+1000", 0x1000, 0x80},
                      RangeCase{"db s0+1000 s0+1010", 0x1000, 16},  // an end above the start
                      RangeCase{"db s0+1000 10", 0x1000, 16},       // a length below it
                      RangeCase{"db s0+1000 s0+1000", 0x1000, 1},
                      RangeCase{"db s0+1000 0", 0x1000, 0x80},
                      RangeCase{"db s0+1000 l 3", 0x1000, 3},
                      RangeCase{"db s0+1000 l 0", 0x1000, 1},
                      RangeCase{"db s0+1000 l 3 9 9", 0x1000, 3},
                      RangeCase{"db s0 x y", 0, 0x80},
                      RangeCase{"db s0,+,1000", 0x1000, 0x80},
                      RangeCase{"db s0,+,1000,20", 0x1000, 0x20},
                      RangeCase{"db s0,+,1000,l,8", 0x1000, 8},
                      RangeCase{"db s0,+,1000,x,8", 0x1000, 0x80},
                      RangeCase{"dw s0 3", 0, 2},  // rounded up to whole units
                      RangeCase{"dl s0 l 5", 0, 2},
                      // Blanks around the first '+' are joined; case does not matter.
                      RangeCase{"  DB S0 + 10  ", 0x10, 0x80}));

TEST_F(ConsoleFixture, DisplayContinuesBehindTheLastUnit) {
    // 0x80 bytes from s0+1000, so the next bare "db" starts at 0x1080.
    Run("db s0+1000");
    EXPECT_EQ(Run("db")[1].substr(0, 8), Hex(Variable("s0") + 0x1080, 8));
    // Three words cover 6 bytes, so the next display starts at 0x2006, whatever its width.
    Run("dw s0+2000 l 6");
    EXPECT_EQ(Run("db")[1].substr(0, 8), Hex(Variable("s0") + 0x2006, 8));
}

TEST_F(ConsoleFixture, DisplayAfterChangedVariablesStartsAtTheScratchBuffer) {
    Run("db s0");
    // After this call a bare "db" no longer continues from the last display and restarts at hbuf.
    console->MarkVariablesChanged();
    EXPECT_EQ(Run("db")[1].substr(0, 8), Hex(Variable("hbuf"), 8));
}

TEST_F(ConsoleFixture, DisplayFailures) {
    // The frame collects notes such as kHostAddressHint, so the test can check how many were
    // given.
    RecordingFrame frame;
    Ctx().SetFrame(&frame);
    // Outside every window: the line stays unfinished.
    EXPECT_EQ(Run("db 0"), (Rows{"&db 0", "00000000:  Invalid address!", "&"}));
    EXPECT_EQ(Run("eb 0 1")[1], "Invalid address!");
    // Both the display and the entry fail outside the windows, yet the note is given only once.
    EXPECT_EQ(frame.Notes(), std::vector<std::string>{std::string(kHostAddressHint)}) << "once per run";
    Ctx().SetFrame(nullptr);
    EXPECT_EQ(Run("db s0 zz"), (Rows{"&db s0 zz", "???", "&"}));
    // Two variables in one sum are refused, unlike one variable plus a number.
    EXPECT_EQ(Run("db s0+s1+4"), (Rows{"&db s0+s1+4", "???", "&"}));
}

TEST_F(ConsoleFixture, DisplayRunningOffAWindowShowsWhatItReadThenFails) {
    // The register window ends 8 bytes after qiv+f8.
    const std::string row = Run("db qiv+f8 l 10")[1];
    const std::string failure = "Invalid address!";
    EXPECT_EQ(row.substr(0, 11), Hex(Variable("qiv") + 0xF8, 8) + ":  ");
    // Eight byte groups of 3 characters fit before the window's end, and the failure text follows
    // them on the same row.
    EXPECT_EQ(row.size(), 11 + 8 * 3 + failure.size());
    EXPECT_EQ(row.substr(row.size() - failure.size()), failure);
    // The next display starts at the unit that failed.
    EXPECT_EQ(Run("db")[1], Hex(Variable("qiv") + 0x100, 8) + ":  " + failure);
}

TEST_F(ConsoleFixture, EnterWritesOneUnitOrAList) {
    // Only the low byte of 1ff is stored, so 0x10 becomes FF and 0x11 is left at 0.
    EXPECT_EQ(Run("eb s0+10 1ff"), (Rows{"&eb s0+10 1ff", "", "&"}));
    EXPECT_EQ(Ram(0x10), 0xFF);
    EXPECT_EQ(Ram(0x11), 0x00);

    // "inc 4" spaces the listed values 4 bytes apart: offsets 0, 4 and 8.
    Run("eb s0 inc 4 1 2 3");
    EXPECT_EQ(Ram(0), 1);
    EXPECT_EQ(Ram(4), 2);
    EXPECT_EQ(Ram(8), 3);

    // The words are stored little-endian at 0x20 and 0x22, so 0x22 holds 0x78 and 0x23 holds 0x56.
    Run("ew s0+20 inc 2 1234 5678");
    EXPECT_EQ(Ram(0x20), 0x34);
    EXPECT_EQ(Ram(0x21), 0x12);
    EXPECT_EQ(Ram(0x23), 0x56);
}

TEST_F(ConsoleFixture, EnterFailuresKeepWhatWasWrittenBefore) {
    // No address, an address that cannot be parsed, two values without "inc", a bad increment,
    // "inc" without values, and a sum given as the increment.
    const char* failures[] = {"eb", "eb zz", "eb s0 1 2", "eb s0 inc zz 1", "eb s0+10 inc 4", "eb s0 inc s0+1"};
    for (const char* command : failures) EXPECT_EQ(Run(command)[1], "Parameter error!") << command;

    // The list stops at "zz": 5 is already written at offset 0, and nothing is written from there
    // on.
    EXPECT_EQ(Run("eb s0 inc 1 5 zz 6")[1], "Parameter error!");
    EXPECT_EQ(Ram(0), 5);
    EXPECT_EQ(Ram(1), 0);
    // An address outside every window reports this instead of "Parameter error!".
    EXPECT_EQ(Run("eb 0 1")[1], "Invalid address!");
}

TEST_F(ConsoleFixture, InteractiveEntryEditsUnitByUnit) {
    SetRam(0x1000, {0x12, 0x56, 0x9A});
    const std::string address = Hex(Variable("s0") + 0x1000, 8);
    // Without values the entry becomes interactive: the address, then the current unit and a
    // colon.
    EXPECT_EQ(Run("eb s0+1000").back(), address + "  12:");
    // Two hex digits and a space write 0x34 and show the next unit, 56.
    EXPECT_EQ(Type("34 ").back(), address + "  12:34 56:");
    // A third digit is ignored; the space bar alone moves on unchanged.
    EXPECT_EQ(Type("789 ").back(), address + "  12:34 56:78 9A:");
    EXPECT_EQ(Type(" ").back(), address + "  12:34 56:78 9A: 00:");
    EXPECT_EQ(Type("\n"), (Rows{address + "  12:34 56:78 9A: 00:", "", "&"}));
    EXPECT_EQ(Ram(0x1000), 0x34);
    EXPECT_EQ(Ram(0x1001), 0x78);
    EXPECT_EQ(Ram(0x1002), 0x9A);
    // Keys go to line editing again.
    EXPECT_EQ(Run("ver")[0], "&ver");
}

TEST_F(ConsoleFixture, InteractiveEntryWithIncrementEndsOnAnyOtherKey) {
    SetRam(0x100, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
    // This form takes no sums.
    const std::string address = Hex(Variable("s0") + 0x100, 8);
    // Words are shown little-endian, so 11 22 appears as 2211.
    EXPECT_EQ(Run("ew " + address + " inc 4").back(), address + "  2211:");
    // "abcd" plus a space writes 0xABCD and moves 4 bytes on, to 0x104, which holds 55 66.
    EXPECT_EQ(Type("abcd ").back(), address + "  2211:abcd 6655:");
    // The pending digit 1 is written as 0x0001 at 0x104 before the backspace ends the entry and
    // brings back the prompt.
    EXPECT_EQ(Type("1\b").back(), "&");
    EXPECT_EQ(Ram(0x100), 0xCD);
    EXPECT_EQ(Ram(0x101), 0xAB);
    EXPECT_EQ(Ram(0x104), 0x01);
    EXPECT_EQ(Ram(0x105), 0x00);
    // Displays continue from the unit entry stopped at.
    EXPECT_EQ(Run("db")[1].substr(0, 8), Hex(Variable("s0") + 0x104, 8));
}

TEST_F(ConsoleFixture, InteractiveEntryOutsideTheWindowsReportsAndWaitsForAKey) {
    // The failure is reported on the entry row instead of a unit to edit.
    EXPECT_EQ(Run("eb 0").back(), "00000000 Invalid address!");
    EXPECT_EQ(Type("\n").back(), "&");
}
