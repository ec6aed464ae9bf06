// The serial link under faults: boards that answer late, flood text,
// answer with something that is not a value, or go away.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "EmulatedBoard.h"
#include "RecordingSink.h"

namespace {

using namespace std::chrono_literals;

// The protocol's timing scaled down five-fold, pauses included: a try
// waits 100 ms and pauses 40 ms after a time-out, and a reply may come up
// to 600 ms late.
constexpr ProtocolTiming kScaledTiming{100ms, 40, 3, 600ms};

// Words at distinct addresses, written before reading them back.
constexpr std::array<uint32_t, 3> kAddresses{0x1000, 0x2000, 0x3000};
constexpr std::array<uint32_t, 3> kValues{0x11111111, 0x22222222, 0x33333333};

// A serial access on an emulated board, at the scaled timing in real time.
struct ScaledBoard {
    explicit ScaledBoard(ChipType chip, const MonitorOptions& options) : ctx(api, prompter, sleeper), access(ctx) {
        std::string error;
        auto pty = PtyBoard::Create(chip, options, error);
        if (!pty) throw std::runtime_error(error);
        access.UseLocalBoard(std::move(pty));
        access.Link().SetTiming(kScaledTiming);
    }
    bool Open() {
        std::string error;
        return access.OpenPort(ctx.m_serial, error);
    }
    std::vector<std::optional<uint32_t>> WriteAndReadBack() {
        IopLink& link = access.Link();
        for (size_t i = 0; i < kAddresses.size(); ++i) link.WriteUnit(kAddresses[i], 0, 4, kValues[i]);
        std::vector<std::optional<uint32_t>> read;
        for (uint32_t address : kAddresses) read.push_back(link.ReadUnit(address, 0, 4));
        return read;
    }

    NullQivApi api;
    ScriptedPrompter prompter;
    RealSleeper sleeper;
    DeviceContext ctx;
    CSerialChipAccess access;
};

struct SlowBoard {
    unsigned delayMs;  // after each command
    bool answerable;   // within a transaction's tries
};

class SlowBoardTest : public ::testing::TestWithParam<SlowBoard> {};

// A reply to an earlier try of another command is never taken: each read
// gives its own word or fails, whatever the board's delay.
TEST_P(SlowBoardTest, EveryReadGivesItsOwnWordOrFails) {
    MonitorOptions options;
    options.replyDelayMs = GetParam().delayMs;
    ScaledBoard board(Chip6273, options);
    ASSERT_TRUE(board.Open());
    const auto read = board.WriteAndReadBack();
    for (size_t i = 0; i < read.size(); ++i) {
        if (GetParam().answerable)
            EXPECT_EQ(read[i], kValues[i]) << i;
        else
            EXPECT_EQ(read[i], std::nullopt) << i;
    }
}

// 600, 1000 and 2500 ms at the protocol's own timing: a reply that lands in
// the pause after the first try, one that lands in the second try's wait,
// and one later than all three tries.
INSTANTIATE_TEST_SUITE_P(Delays, SlowBoardTest,
                         ::testing::Values(SlowBoard{120, true}, SlowBoard{200, true}, SlowBoard{500, false}));

TEST(LateBoard, ConnectsAndIsIdentified) {
    MonitorOptions options;
    options.replyDelayMs = 120;
    ScaledBoard board(Chip6273, options);
    ASSERT_EQ(board.access.Connect(), 1);
    EXPECT_EQ(board.ctx.m_device.deviceId, 0xA273u);
    EXPECT_EQ(board.ctx.m_device.vendorId, 0x5E2Du);
}

TEST(LateBoard, FloodedTextGoesToTheTerminalAndRepliesStillArrive) {
    MonitorOptions options;
    options.floodBytes = 3000;
    RecordingSink terminal;  // outlives the board, whose reader may still be writing into it
    ScaledBoard board(Chip6271, options);
    ASSERT_TRUE(board.Open());
    board.access.SetTerminalView(&terminal);
    const auto read = board.WriteAndReadBack();
    for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], kValues[i]) << i;
    EXPECT_THAT(terminal.Text(), ::testing::HasSubstr("IOP: task tick"));
    EXPECT_EQ(terminal.Text().find('\x01'), std::string::npos);
}

TEST(ReplyText, AReplyThatIsNotANumberIsAFailedRead) {
    for (const char* text : {"garbage", "", "\x01"}) {
        MonitorOptions options;
        options.replyText = text;
        ScaledBoard board(Chip6273, options);
        ASSERT_TRUE(board.Open());
        uint32_t value = 0x5A5A5A5A;
        EXPECT_EQ(board.access.MemoryRead(0, 0x1000, value, 4), 0) << text;
        EXPECT_EQ(value, 0x5A5A5A5Au) << text;
        EXPECT_EQ(board.access.Connect(), 0) << text;
        EXPECT_THAT(board.prompter.Shown(), ::testing::ElementsAre(::testing::StartsWith("ERROR: Unable to establish")))
            << text;
    }
}

// A board that goes away while connected.
class LostBoardTest : public ::testing::Test {
protected:
    LostBoardTest() : ctx(api, prompter, sleeper), access(ctx) {
        std::string error;
        pty = PtyBoard::Create(Chip6273, {}, error);
        if (!pty) throw std::runtime_error(error);
        access.SetDeviceOverride(pty->DevicePath());
        access.Link().SetTiming(kScaledTiming);
    }
    // Ends the board and waits until the host has seen the hang-up.
    void LoseTheBoard() {
        pty.reset();
        for (int i = 0; i < 200 && access.MemoryWrite(0, 0x1000, 0, 4) == 1; ++i)
            std::this_thread::sleep_for(5ms);
    }

    NullQivApi api;
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx;
    CSerialChipAccess access;
    std::unique_ptr<PtyBoard> pty;
};

TEST_F(LostBoardTest, EveryAccessFailsAndTheUserIsToldOnceUntilConnectingAgain) {
    ASSERT_EQ(access.Connect(), 1);
    const std::string device = pty->DevicePath();
    LoseTheBoard();
    uint32_t value = 0;
    EXPECT_EQ(access.MemoryRead(0, 0x1000, value, 4), 0);
    EXPECT_EQ(access.RegisterRead(0, 0, value), 0);
    EXPECT_EQ(access.MemoryWrite(0, 0x1000, 1, 4), 0);
    EXPECT_EQ(access.RegisterWrite(0, 0, 1), 0);
    EXPECT_TRUE(sleeper.waits.empty());  // nothing was tried
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0], "ERROR: The link to the board on " + device +
                                       " is lost.\n\nCheck the board and its cable, then connect again.");

    // A board back on a new line: connecting again serves it.
    std::string error;
    pty = PtyBoard::Create(Chip6273, {}, error);
    ASSERT_TRUE(pty) << error;
    access.SetDeviceOverride(pty->DevicePath());
    ASSERT_EQ(access.Connect(), 1);
    EXPECT_EQ(access.MemoryRead(0, 0x1000, value, 4), 1);
}

}  // namespace
