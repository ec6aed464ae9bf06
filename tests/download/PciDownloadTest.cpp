// PCI download to RAM against the simulated boards, call by call through
// the recording device library: the handshake with the board's monitor,
// the bus write and the start.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>

#include "access/DeviceScan.h"
#include "download/PciDownload.h"
#include "support/RecordingQivApi.h"
#include "sim/SimQivApi.h"
#include "support/RecordingStatus.h"
#include "support/ScriptedPrompter.h"
#include "support/SimulatedTime.h"

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// The entry lies 0x100 bytes into the 1000-byte program; both appear in expected call strings
// through Hex.
constexpr uint32_t kLoadAddress = 0x4000;
constexpr uint32_t kEntry = 0x4100;

// Uppercase hex without leading zeros, the form of the recorded call strings: 1000 gives 3E8.
std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", v);
    return text;
}

class PciDownload : public ::testing::Test {
protected:
    // Members initialise in declaration order: sim, then api wrapping it, then ctx built on api,
    // so every device call the download makes passes through the recorder.
    PciDownload() : api(sim), ctx(api, prompter, time) {}

    // Scans, opens the first board of the chip, using the scan index as the bus board index, and
    // ties its monitor to the simulated clock. Recorded calls are then cleared, so tests see only
    // the download's calls. With no match it records a failure and returns board 0 so the caller
    // still has a reference.
    SimBoard& Open(ChipType chip, std::chrono::milliseconds startUp = 400ms) {
        EXPECT_EQ(ScanBus(ctx), 1);
        for (size_t i = 0; i < ctx.m_scanList.Count(); ++i) {
            if (ctx.m_scanList.At(i)->chipType != chip) continue;
            EXPECT_EQ(OpenDevice(ctx, i), 1);
            SimBoard& board = sim.Bus().Board(i);
            board.DownloadMonitor().SetClock(time.Clock());
            board.DownloadMonitor().SetStartUpTime(startUp);
            api.Clear();
            return board;
        }
        ADD_FAILURE() << "no simulated board of chip " << chip;
        return sim.Bus().Board(0);
    }

    // The calls from the bus write on.
    std::vector<std::string> CallsFromWrite() const {
        const auto calls = api.Calls();
        const auto write = std::find_if(calls.begin(), calls.end(),
                                        [](const std::string& c) { return c.starts_with("QivBusIopWrite"); });
        return {write, calls.end()};
    }
    // Counts reads of mailbox 6 by their exact recorded text.
    size_t Polls() const {
        const auto calls = api.Calls();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), "QivRegisterMailboxRead(6)"));
    }

    // Bytes 3, 4, 5, … wrapping after 255 as uint8_t.
    static std::vector<uint8_t> Program(size_t bytes) {
        std::vector<uint8_t> program(bytes);
        std::iota(program.begin(), program.end(), uint8_t{3});
        return program;
    }

    SimQivApi sim;
    RecordingQivApi api;
    ScriptedPrompter prompter;
    SimulatedTime time;
    DeviceContext ctx;
    RecordingStatus status;
};

TEST_F(PciDownload, HandshakeThenImageThenStartAtTheEntryPoint) {
    // The fixture is shared across chips: Open clears the calls and status is reset each round.
    for (ChipType chip : {Chip6271, Chip6273, ChipQ620}) {
        SCOPED_TRACE(ChipLabel(chip));
        SimBoard& board = Open(chip);
        status = {};
        const auto program = Program(1000);
        ASSERT_TRUE(PciDownloadRam(ctx, status, program, kLoadAddress, kEntry));

        const auto calls = api.Calls();
        ASSERT_FALSE(calls.empty());
        // Mailbox 6 gets AAAAAAAA first; after the write of 0x3E8 = 1000 bytes at the load
        // address, mailbox 7 gets the entry and mailbox 6 gets 55555555.
        EXPECT_EQ(calls.front(), "QivRegisterMailboxWrite(6, AAAAAAAA)");
        EXPECT_EQ(Polls(), 1u) << "ready 400 ms after the reset, within the reset's own pauses";
        EXPECT_THAT(CallsFromWrite(), ElementsAre("QivBusIopWrite(0, " + Hex(kLoadAddress) + ", 1, 3E8, 2)",
                                                  "QivRegisterMailboxWrite(7, " + Hex(kEntry) + ")",
                                                  "QivRegisterMailboxWrite(6, 55555555)"));
        EXPECT_EQ(board.DownloadMonitor().StartedEntry(), kEntry);
        EXPECT_EQ(board.DownloadMonitor().Starts(), 1u);
        std::vector<uint8_t> ram(program.size());
        // Reads through sim directly, bypassing the recorder, so the check adds no recorded calls.
        ASSERT_EQ(sim.QivBusIopRead(ctx.m_hDevice, 0, kLoadAddress, 1, ram.data(), 1000, QivWidth8), kQivSuccess);
        EXPECT_EQ(ram, program);
        EXPECT_THAT(status.messages, ElementsAre("PCI download to RAM: Waiting till IOP is ready ....",
                                                 "Downloading data to IOP RAM....", "Starting IOP RAM Application...."));
        EXPECT_EQ(status.progress, (std::vector<uint64_t>{0, 1000}));
    }
}

struct StartUpCase {
    std::chrono::milliseconds startUp;
    bool succeeds;
};

class PciDownloadStartUp : public PciDownload, public ::testing::WithParamInterface<StartUpCase> {};

// At most 41 polls, each after a 200 ms wait, 8200 ms in all: an 8000 ms start-up is seen, 9000 ms
// and one hour are not. A failing run uses every poll, sends no image and starts nothing.
TEST_P(PciDownloadStartUp, TheMonitorHasFortyOnePollsToReport) {
    SimBoard& board = Open(Chip6273, GetParam().startUp);
    EXPECT_EQ(PciDownloadRam(ctx, status, Program(64), kLoadAddress, kEntry), GetParam().succeeds);
    EXPECT_LE(Polls(), 41u);
    if (GetParam().succeeds) return;
    EXPECT_EQ(Polls(), 41u);
    EXPECT_EQ(status.messages.back(), "ERROR: Unable to execute PCI download protocol.");
    EXPECT_TRUE(CallsFromWrite().empty()) << "no image without the handshake";
    EXPECT_FALSE(board.DownloadMonitor().StartedEntry());
    // The polls' waits are taken as the last 41 recorded.
    const std::vector<unsigned> polls(time.waits.end() - 41, time.waits.end());
    EXPECT_EQ(polls, std::vector<unsigned>(41, 200u));
}

INSTANTIATE_TEST_SUITE_P(Delays, PciDownloadStartUp,
                         ::testing::Values(StartUpCase{8000ms, true}, StartUpCase{9000ms, false},
                                           StartUpCase{std::chrono::hours(1), false}));

TEST_F(PciDownload, CancelBeforeTheHandshakeTouchesNothing) {
    SimBoard& board = Open(Chip6273);
    // Cancel is already set, so one pump ends the download before any device call.
    status.cancel = true;
    EXPECT_FALSE(PciDownloadRam(ctx, status, Program(64), kLoadAddress, kEntry));
    EXPECT_EQ(status.pumps, 1u);
    EXPECT_EQ(status.messages.back(), "*** User Cancelled ***");
    EXPECT_TRUE(api.Calls().empty());
    EXPECT_FALSE(board.DownloadMonitor().StartedEntry());
}

TEST_F(PciDownload, CancelWhileTheMonitorIsAwaitedStopsAtOnce) {
    SimBoard& board = Open(Chip6273, std::chrono::hours(1));
    size_t waitsAtCancel = 0;
    // Cancels once three polls have been made and notes the wait count then; the cancel check
    // keeps later pumps from moving that count. The hour-long start-up keeps the monitor from ever
    // reporting.
    status.onPump = [&] {
        if (Polls() < 3 || status.cancel) return;
        status.cancel = true;
        waitsAtCancel = time.waits.size();
    };
    EXPECT_FALSE(PciDownloadRam(ctx, status, Program(64), kLoadAddress, kEntry));
    EXPECT_EQ(Polls(), 3u);
    EXPECT_EQ(time.waits.size(), waitsAtCancel) << "no further wait once Cancel is seen";
    EXPECT_EQ(status.messages.back(), "*** User Cancelled ***");
    EXPECT_THAT(status.messages, ::testing::Not(::testing::Contains("ERROR: Unable to execute PCI download protocol.")));
    EXPECT_TRUE(CallsFromWrite().empty());
    EXPECT_FALSE(board.DownloadMonitor().StartedEntry());
}

TEST_F(PciDownload, ABusWriteThatFailsStopsBeforeTheStart) {
    SimBoard& board = Open(Chip6273);
    // 64 bytes from 16 below the end of simulated RAM do not fit, so the bus write fails; the
    // single call from the write on shows no mailbox start follows.
    EXPECT_FALSE(PciDownloadRam(ctx, status, Program(64), SimBoard::kRamSize - 16, kEntry));
    EXPECT_EQ(status.messages.back(), "ERROR: PCI data download failed");
    EXPECT_EQ(CallsFromWrite().size(), 1u);
    EXPECT_FALSE(board.DownloadMonitor().StartedEntry());
}

}  // namespace
