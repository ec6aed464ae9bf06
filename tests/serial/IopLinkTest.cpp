// The protocol's exchanges over a real pty pair against the emulated board.

#include "serial/IopLink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "EmulatedBoard.h"
#include "RecordingSink.h"
#include "serial/IopFrames.h"

namespace {

using namespace std::chrono_literals;
using Frames = std::vector<std::string>;

// The fixture opens the emulated board's port. ShortWait builds a timing whose fields are the wait
// per try, the pause after a time-out in milliseconds, the number of tries, and the window for
// late replies.
class IopLinkTest : public ::testing::Test {
protected:
    void Open(EmulatedBoard& board) {
        std::string error;
        // ASSERT in a helper only returns from the helper, so a failed open still lets the calling
        // test run on and fail later.
        ASSERT_TRUE(board.access.OpenPort(board.ctx.m_serial, error)) << error;
    }
    // Late replies are awaited a little longer than one try.
    static ProtocolTiming ShortWait(std::chrono::milliseconds wait) { return {wait, 200, 3, wait + 150ms}; }
};

// Writes go out as an uppercase letter, the address, a space and the value without leading zeros;
// reads send a lowercase letter and the address.
TEST_F(IopLinkTest, UnitsOfEveryWidthGoToTheBoardsRam) {
    EmulatedBoard board(Chip6273);
    Open(board);
    IopLink& link = board.access.Link();
    EXPECT_TRUE(link.WriteUnit(0x20, 0, 2, 0x00AB));
    EXPECT_TRUE(link.WriteUnit(0x1000, 0, 4, 0x12345678));
    EXPECT_TRUE(link.WriteUnit(0x1004, 0, 1, 0x9A));
    EXPECT_EQ(link.ReadUnit(0x1000, 0, 4), 0x12345678u);
    // RAM is little-endian: the halfword at 0x1002 is the upper half of 0x12345678, and the byte
    // at 0x20 is the low byte of 0x00AB.
    EXPECT_EQ(link.ReadUnit(0x1002, 0, 2), 0x1234u);
    EXPECT_EQ(link.ReadUnit(0x1004, 0, 1), 0x9Au);
    EXPECT_EQ(link.ReadUnit(0x20, 0, 1), 0xABu);
    // An address with high half 1 is sent as "g100000010", and the board answers 0xFF there.
    EXPECT_EQ(link.ReadUnit(0x10, 1, 1), 0xFFu);  // beyond the 32-bit local bus
    // Width 3 has no command letter, so it fails without sending a frame; the frame list below has
    // no entry for it.
    EXPECT_FALSE(link.ReadUnit(0x1000, 0, 3));
    EXPECT_EQ(board.Monitor().Frames(),
              (Frames{"H20 ab", "I1000 12345678", "G1004 9a", "i1000", "h1002", "g1004", "g20", "g100000010"}));
}

// A block of three 2-byte units goes out as three frames, with the address stepping by the width:
// 0x300, 0x302, 0x304.
TEST_F(IopLinkTest, BlocksAreReadUnitByUnit) {
    EmulatedBoard board(Chip6271);
    Open(board);
    const std::array<uint16_t, 3> values{0x1111, 0xBEEF, 0x0042};
    EXPECT_TRUE(board.access.Link().WriteUnits(0x300, 0, 3, values.data(), 2));
    std::array<uint16_t, 3> back{};
    EXPECT_TRUE(board.access.Link().ReadUnits(0x300, 0, 3, back.data(), 2));
    EXPECT_EQ(back, values);
    EXPECT_EQ(board.Monitor().Frames(), (Frames{"H300 1111", "H302 beef", "H304 42", "h300", "h302", "h304"}));
}

// Reset awaits no reply, so the test polls for the frame instead of reading it straight after the
// call.
TEST_F(IopLinkTest, ResetIsAFrameWithoutArgument) {
    EmulatedBoard board(Chip6273);
    Open(board);
    EXPECT_TRUE(board.access.Link().SendCommand(iop::kReset, ""));
    EXPECT_EQ(board.FramesOnceThereAre(1), Frames{"!"});
}

// Only the reads are checked for their result; the result of WriteUnits is not checked.
TEST_F(IopLinkTest, ABoardThatDropsEveryThirdReplyStillAnswersEveryRead) {
    MonitorOptions options;
    options.dropEvery = 3;
    // A late-reply window far longer than the test: a lost reply must be
    // settled by the identity request, not waited out.
    EmulatedBoard board(Chip6273, options, {250ms, 200, 3, 60s});
    Open(board);
    std::array<uint32_t, 6> written{1, 2, 3, 4, 5, 6};
    board.access.Link().WriteUnits(0x2000, 0, 6, written.data(), 4);
    std::array<uint32_t, 6> read{};
    EXPECT_TRUE(board.access.Link().ReadUnits(0x2000, 0, 6, read.data(), 4));
    EXPECT_EQ(read, written);
    // Replies 3, 6, 9 and 12 of the board were dropped: units 3 to 6 were
    // asked twice, and after each repeated read the identity request made
    // sure no reply to it was still on the way.
    const Frames frames = board.Monitor().Frames();
    // Skipping six frames leaves out the six write frames, so the comparison starts at the first
    // read.
    EXPECT_EQ(Frames(frames.begin() + 6, frames.end()),
              (Frames{"i2000", "i2004", "i2008", "i2008", "@", "i200c", "i200c", "@", "i2010", "i2010", "@", "i2014",
                      "i2014"}));
    // One pause of the timing's 200 ms is recorded for each of the four lost replies; the
    // recording sleeper does not actually sleep.
    EXPECT_EQ(board.sleeper.waits, (std::vector<unsigned>{200, 200, 200, 200}));
}

// A 300 ms reply delay outlasts the 200 ms wait, so the first try times out and the same frame is
// sent again. The read still returns the register's word, taken from one of the two replies.
TEST_F(IopLinkTest, ABoardThatAnswersLateGetsTheFrameAgain) {
    MonitorOptions options;
    options.replyDelayMs = 300;
    EmulatedBoard board(Chip6273, options, ShortWait(200ms));
    Open(board);
    EXPECT_EQ(board.access.Link().ReadUnit(0x40000000, 0, 4), 0xA2735E2Du);
    const Frames frames = board.FramesOnceThereAre(2);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0], "i40000000");
    EXPECT_EQ(frames[1], "i40000000");
}

// With every reply dropped, each of the three tries sends the frame and records one 200 ms pause
// before the transaction fails.
TEST_F(IopLinkTest, ABoardThatNeverAnswersFailsAfterThreeTries) {
    MonitorOptions options;
    options.dropEvery = 1;
    EmulatedBoard board(Chip6273, options, ShortWait(100ms));
    Open(board);
    EXPECT_FALSE(board.access.Link().Transact('i', "0"));
    EXPECT_EQ(board.Monitor().Frames(), (Frames{"i0", "i0", "i0"}));
    EXPECT_EQ(board.sleeper.waits, (std::vector<unsigned>{200, 200, 200}));
    // Replies to the three tries may still come; they are collected, not shown.
    EXPECT_EQ(board.access.Router().Mode(), LinkReply);
}

// Garbage replies are not numbers, so the read fails. The board's text is passed to the terminal
// view, where the test looks for its characters.
TEST_F(IopLinkTest, GarbageIsNoReplyAndShowsInTheTerminal) {
    MonitorOptions options;
    options.garbageReplies = true;
    RecordingSink terminal;  // outlives the board's reader
    EmulatedBoard board(Chip6273, options, ShortWait(100ms));
    Open(board);
    board.access.SetTerminalView(&terminal);
    EXPECT_FALSE(board.access.Link().ReadUnit(0, 0, 4));
    EXPECT_NE(terminal.Text().find("#?%&"), std::string::npos);
}

// The board sends each reply in two pieces 60 ms apart; the link must wait for the closing
// carriage return before it parses the value.
TEST_F(IopLinkTest, AReplySplitAcrossReadsIsTakenWhole) {
    MonitorOptions options;
    options.splitReplyMs = 60;
    EmulatedBoard board(Chip6273, options);
    Open(board);
    board.access.Link().WriteUnit(0x100, 0, 4, 0xCAFEF00D);
    EXPECT_EQ(board.access.Link().ReadUnit(0x100, 0, 4), 0xCAFEF00Du);
}

// Each thread reads back its own pattern 40 times, so a reply handed to the other thread would
// show up as a wrong value in one of the counters.
TEST_F(IopLinkTest, ExchangesFromTwoThreadsNeverTakeEachOthersReplies) {
    EmulatedBoard board(Chip6273);
    Open(board);
    IopLink& link = board.access.Link();
    link.WriteUnit(0x500, 0, 4, 0xAAAAAAAA);
    link.WriteUnit(0x600, 0, 4, 0x55555555);
    auto readMany = [&link](uint32_t address, uint32_t expected, int& wrong) {
        for (int i = 0; i < 40; ++i)
            if (link.ReadUnit(address, 0, 4) != expected) ++wrong;
    };
    int wrongA = 0, wrongB = 0;
    std::thread other(readMany, 0x600, 0x55555555, std::ref(wrongB));
    readMany(0x500, 0xAAAAAAAA, wrongA);
    other.join();
    EXPECT_EQ(wrongA, 0);
    EXPECT_EQ(wrongB, 0);
}

TEST_F(IopLinkTest, TheTerminalShowsTheBoardsTextAndTakesKeys) {
    RecordingSink terminal;  // outlives the board's reader
    EmulatedBoard board(Chip6273);
    Open(board);
    board.access.SetTerminalView(&terminal);
    // WritePort sends raw bytes as typed keys; the board echoes them and answers.
    ASSERT_TRUE(board.access.WritePort("ver\r", 4));
    // The banner may come first, when the port was opened before the board wrote it.
    const std::string answer = "ver\r\nProtocol version 3.00\r\nIOP> ";
    // Polls for up to about one second (200 steps of 5 ms) until the echoed command, the version
    // line and the prompt arrive.
    for (int i = 0; i < 200 && !terminal.Text().ends_with(answer); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_THAT(terminal.Text(), ::testing::EndsWith(answer));
}

TEST_F(IopLinkTest, AClosedLinkFailsAtOnce) {
    EmulatedBoard board(Chip6273);
    Open(board);
    // Closing an already closed port is called twice here to show it does no harm.
    board.access.ClosePort();
    board.access.ClosePort();
    EXPECT_FALSE(board.access.IsOpen());
    EXPECT_FALSE(board.access.Link().Transact('i', "0"));
    // A closed link fails before any try, so no pause is recorded.
    EXPECT_TRUE(board.sleeper.waits.empty());
}

}  // namespace
