// FLASH programming and reading against the simulated boards and their
// FLASH parts: the parts table, erasing and programming through the FLASH
// window, the window registers put back on every way out, verify, the
// IOP's FLASH service, and reading back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "access/ChipFacts.h"
#include "access/DeviceScan.h"
#include "download/DownloadWorkflow.h"
#include "download/FlashParts.h"
#include "download/FlashProgrammer.h"
#include "download/IopFlash.h"
#include "sim/SimQivApi.h"
#include "support/RecordingQivApi.h"
#include "support/RecordingStatus.h"
#include "support/ScriptedPrompter.h"
#include "support/SimulatedTime.h"

namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;

// Offsets of the registers the FLASH window changes on the bridges.
constexpr std::array<uint32_t, 4> kBridgeWindowRegisters{0x00, 0x04, 0x0C, 0x18};

// Byte i is (i*7 + i/256) truncated to 8 bits. The i/256 term shifts each 256-byte block, so
// blocks differ: i=0 gives 0, but i=256 gives 1793, which truncates to 0x01.
std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return bytes;
}

TEST(FlashParts, EachEntryIsConsistent) {
    for (const FlashPart& part : flash_parts::kTable) {
        SCOPED_TRACE(std::string(part.name));
        // Looking an entry up by its own flashType must return that same table entry, not just an
        // equal one.
        EXPECT_EQ(FlashPartFor(part.flashType), &part);
        EXPECT_TRUE(AcceptsId(part, part.id));
        EXPECT_EQ(part.sizeBytes % part.sectorBytes, 0u);
        EXPECT_GE(part.sizeBytes, 0x80000u);  // the window the host opens is at least this
    }
    // Only some parts accept the no-answer ID: the AM29F040 rejects it and the AT49LV040 takes it.
    // The MBM29LV160 has no table entry at all.
    EXPECT_FALSE(AcceptsId(*FlashPartFor(FlashAM29F040), flash_parts::kNoAnswer));
    EXPECT_TRUE(AcceptsId(*FlashPartFor(FlashAT49LV040), flash_parts::kNoAnswer));
    EXPECT_EQ(FlashPartFor(FlashMBM29LV160), nullptr);
}

class FlashProgramming : public ::testing::Test {
protected:
    // Members are built in declaration order, so sim exists before api wraps it, and api, prompter
    // and time exist before ctx takes them.
    FlashProgramming() : api(sim), ctx(api, prompter, time) {}

    // Uses the scan-list index i to pick the simulated board as well, so it relies on the scan
    // listing boards in bus order. It clears the recording so later checks see only the calls made
    // by the test.
    SimBoard& Open(ChipType chip) {
        EXPECT_EQ(ScanBus(ctx), 1);
        for (size_t i = 0; i < ctx.m_scanList.Count(); ++i) {
            if (ctx.m_scanList.At(i)->chipType != chip) continue;
            EXPECT_EQ(OpenDevice(ctx, i), 1);
            SimBoard& board = sim.Bus().Board(i);
            if (board.Flash()) board.Flash()->SetClock(SteppingClock());  // the part's busy times pass alike
            api.Clear();
            return board;
        }
        ADD_FAILURE() << "no simulated board of chip " << chip;
        // After the reported failure it still has to return a reference, so it returns board 0.
        return sim.Bus().Board(0);
    }

    // A clock that moves on a millisecond each time it is asked, so time
    // limits pass without waiting.
    FlashClock SteppingClock() {
        // Captures this, so every clock made here advances the same clockNow.
        return [this] { return clockNow += 1ms; };
    }
    // Each call builds a new programmer on the shared ctx and status. By default it does not reset
    // the IOP, verifies, and uses default limits.
    FlashProgrammer Programmer(FlashOptions options = {.resetIop = false, .verify = true, .limits = {}}) {
        return FlashProgrammer(ctx, status, SteppingClock(), options);
    }
    std::vector<uint32_t> Registers(SimBoard& board) {
        std::vector<uint32_t> values;
        // Values come back in kBridgeWindowRegisters order, so index 2 holds offset 0x0C.
        for (uint32_t offset : kBridgeWindowRegisters) values.push_back(board.Chip().Register(offset));
        return values;
    }

    static constexpr std::array<ChipType, 3> kChips{Chip6271, Chip6273, ChipQ620};
    // The bus has one board of each chip in kChips.
    SimQivApi sim{SimBus::ForChips(kChips)};
    RecordingQivApi api;
    ScriptedPrompter prompter;
    SimulatedTime time;
    DeviceContext ctx;
    RecordingStatus status;
    std::chrono::steady_clock::time_point clockNow = std::chrono::steady_clock::now();
};

TEST_F(FlashProgramming, ProgramsVerifiesAndReadsBackOnBothErasingKinds) {
    for (ChipType chip : {Chip6271, Chip6273}) {
        SCOPED_TRACE(chip);
        SimBoard& board = Open(chip);
        const auto image = Pattern(0x12345);
        // 0x12345 bytes at offset 0x10000 gives an image that does not end on a round size.
        ASSERT_TRUE(Programmer().ProgramFlash(image, 0x10000)) << ::testing::PrintToString(status.messages);
        EXPECT_THAT(status.messages, Contains(HasSubstr("Verify: OK")));

        // The read buffer runs from the programmed offset to the end of the FLASH. Only its first
        // image.size() bytes are compared.
        std::vector<uint8_t> flash(FlashSizeOf(ctx.m_device) - 0x10000);
        ASSERT_TRUE(Programmer().ReadFlash(0x10000, flash));
        EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));
        // The simulated part's raw contents are checked as well as the read, so a read that merely
        // echoed data could not pass.
        EXPECT_TRUE(std::equal(image.begin(), image.end(), board.Flash()->Contents().begin() + 0x10000));
        // Clears the messages so the second chip's checks see only its own run.
        status = {};
    }
}

TEST_F(FlashProgramming, SectorPartErasesOnlyTheSectorsTheImageSpans) {
    SimBoard& board = Open(Chip6271);
    // 0x100 bytes at 0x1FF80 cover 0x1FF80 to 0x2007F, crossing 0x20000. Only the two sectors on
    // either side of that boundary may be erased.
    ASSERT_TRUE(Programmer().ProgramFlash(Pattern(0x100), 0x1FF80));
    EXPECT_EQ(board.Flash()->ErasedSectors(), (std::vector<uint32_t>{1, 2}));
    EXPECT_THAT(status.messages, Contains("Flash ID: 01A4h"));
}

TEST_F(FlashProgramming, LowVoltagePartThatDoesNotIdentifyIsProgrammedAnyway) {
    SimBoard& board = Open(Chip6273);
    // Forcing the type to a part that accepts the no-answer ID, with the simulated part not
    // identifying, shows the ID check lets programming go on.
    ctx.m_device.flashType = FlashAT49LV040;
    board.Flash()->Faults().answersNoId = true;
    EXPECT_TRUE(Programmer().ProgramFlash(Pattern(0x800), 0));
    EXPECT_THAT(status.messages, Contains("Flash ID: FFFFh"));
}

TEST_F(FlashProgramming, UnsupportedAccessMethodIsRefusedForProgramAndRead) {
    Open(Chip6273);
    ctx.m_device.flashAccess = FlashAccessNone;
    std::vector<uint8_t> flash(0x80000);
    EXPECT_FALSE(Programmer().ProgramFlash(Pattern(16), 0));
    EXPECT_FALSE(Programmer().ReadFlash(0, flash));
    // Exactly two messages, one per refused call, so neither call reports anything else.
    EXPECT_EQ(status.messages, (std::vector<std::string>(2, "ERROR: Unsupported Flash Access Method - operation aborted.")));
}

TEST_F(FlashProgramming, SmallFlashBoardRefusesReadingPastItsEnd) {
    Open(Chip6273);
    // With board type 10, offset 0x40000 already lies past the FLASH limit, so a 16-byte read
    // there is refused.
    ctx.m_device.boardType = 10;
    std::vector<uint8_t> flash(16);
    EXPECT_FALSE(Programmer().ReadFlash(0x40000, flash));
    EXPECT_THAT(status.messages, Contains("ERROR: Offset is too large - exceeds FLASH limit"));
}

// Every way out of direct programming puts the window registers back.
struct ExitPoint {
    // Used as the suffix of the generated test name.
    const char* name;
    // Runs on the opened board before the register snapshot, to plant the fault or the cancel for
    // this exit.
    std::function<void(SimBoard&, RecordingStatus&)> arrange;
    // Null means the programming is expected to succeed; otherwise this text must appear among the
    // messages.
    const char* message;
};

class WindowRestored : public FlashProgramming, public ::testing::WithParamInterface<ExitPoint> {};

TEST_P(WindowRestored, AfterEveryExit) {
    SimBoard& board = Open(Chip6273);
    ctx.m_device.boardType = 5;  // also swaps the byte lanes
    GetParam().arrange(board, status);
    // The snapshot is taken after arrange, so registers that arrange changed must come back to
    // those changed values, not to the board's defaults.
    const auto before = Registers(board);

    const bool programmed = Programmer().ProgramFlash(Pattern(0x3000), 0x1000);

    // Success is expected exactly when no error message is given.
    EXPECT_EQ(programmed, GetParam().message == nullptr);
    if (GetParam().message) {
        EXPECT_THAT(status.messages, Contains(HasSubstr(GetParam().message)));
    }
    EXPECT_EQ(Registers(board), before);
    // The last register writes the recording shows are the saved values going back.
    const auto calls = api.Calls();
    std::vector<std::string> writes;
    for (const auto& call : calls)
        if (call.starts_with("QivRegisterWrite")) writes.push_back(call);
    // At least three register writes must be recorded, so the window was really changed before it
    // was put back.
    ASSERT_GE(writes.size(), 3u);
    char expected[64];
    // The last recorded write must be register 0x0C getting its saved value, printed in uppercase
    // hex without padding.
    std::snprintf(expected, sizeof expected, "QivRegisterWrite(C, %X)", before[2]);
    EXPECT_EQ(writes.back(), expected);
    // Only a successful run has to leave the part idle. A failure may leave it busy.
    EXPECT_FALSE(board.Flash()->Busy() && GetParam().message == nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    FlashProgramming, WindowRestored,
    ::testing::Values(
        ExitPoint{"Success", [](SimBoard&, RecordingStatus&) {}, nullptr},
        ExitPoint{"WindowTooSmall", [](SimBoard& b, RecordingStatus&) { b.Chip().SetRegister(0x00, 0xFFFC0000); },
                  "ERROR: Local Space range is too small (min = 512k)"},
        ExitPoint{"SpaceDisabled", [](SimBoard& b, RecordingStatus&) { b.Chip().SetRegister(0x04, 0); },
                  "ERROR: Local Space is disabled - cannot access FLASH"},
        ExitPoint{"EraseNeverEnds", [](SimBoard& b, RecordingStatus&) { b.Flash()->Faults().eraseNeverCompletes = true; },
                  "ERROR: FLASH erase did not finish"},
        ExitPoint{"ByteNeverEnds",
                  [](SimBoard& b, RecordingStatus&) { b.Flash()->Faults().byteNeverCompletes = 0x2345; },
                  "ERROR: FLASH did not finish programming the byte at offset 02345h"},
        ExitPoint{"CancelWhileErasing",
                  [](SimBoard& b, RecordingStatus& s) {
                      // Erase takes an hour of part time, so erasing is still in progress when the
                      // cancel is seen.
                      b.Flash()->SetEraseTimes(1h, 1h);
                      s.cancel = true;  // seen at the first erase poll
                  },
                  "*** User Cancelled ***"},
        ExitPoint{"CancelWhileProgramming", [](SimBoard&, RecordingStatus& s) { s.cancelAt = 0x1000; },
                  "*** User Cancelled ***"},
        ExitPoint{"StuckBit",
                  [](SimBoard& b, RecordingStatus&) {
                      // 0x1800 is inside the programmed range, so the stuck bit turns up only at
                      // verify, at that offset.
                      b.Flash()->Faults().stuckAt = 0x1800;
                      b.Flash()->Faults().stuckBits = 0x04;
                  },
                  "ERROR: Verify failed at offset 01800h"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(FlashProgramming, IopServiceProgramsVerifiesAndReads) {
    SimBoard& board = Open(ChipQ620);
    // A Q620 board is set for IOP access when opened, so this test goes through the IOP's FLASH
    // service rather than the window.
    ASSERT_EQ(ctx.m_device.flashAccess, FlashAccessIop);
    const auto image = Pattern(0x2000);
    ASSERT_TRUE(Programmer().ProgramFlash(image, 0x4000)) << ::testing::PrintToString(status.messages);
    EXPECT_THAT(status.messages, Contains(HasSubstr("Verify: OK")));
    EXPECT_THAT(status.messages, Contains("IOP should now be resetting...\n"));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), board.Flash()->Contents().begin() + 0x4000));

    std::vector<uint8_t> flash(FlashSizeOf(ctx.m_device) - 0x4000);
    ASSERT_TRUE(Programmer().ReadFlash(0x4000, flash));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));
}

// A monitor that resets after programming answers only once it is back:
// the read-back waits for it, after the reset message.
class IopRestart : public FlashProgramming {
protected:
    // Programs through the IOP, which restarts for `restart` afterwards; the
    // messages from the reset message on.
    std::vector<std::string> ProgramAndRestart(std::chrono::milliseconds restart) {
        board = &Open(ChipQ620);
        // Both the part and the service use the simulated time instead of the stepping clock, so
        // every wait is recorded in time.waits and can be counted.
        board->Flash()->SetClock(time.Clock());
        board->FlashService()->SetClock(time.Clock());
        board->FlashService()->SetRestartAfterProgramming(restart);
        EXPECT_TRUE(Programmer().ProgramFlash(image, 0x4000)) << ::testing::PrintToString(status.messages);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), board->Flash()->Contents().begin() + 0x4000));
        // If the reset message is missing, the returned range is empty, which the callers'
        // ASSERT_FALSE(after.empty()) catches.
        const auto resetting = std::find(status.messages.begin(), status.messages.end(), "IOP should now be resetting...\n");
        EXPECT_NE(resetting, status.messages.end());
        return {resetting, status.messages.end()};
    }

    SimBoard* board = nullptr;
    const std::vector<uint8_t> image = Pattern(0x2000);
};

TEST_F(IopRestart, VerifyWaitsUntilTheIopAnswersAgain) {
    const auto after = ProgramAndRestart(3s);
    ASSERT_FALSE(after.empty());
    // The verify result must be the last message, so it comes only after the wait for the
    // restarted IOP.
    EXPECT_THAT(after.back(), HasSubstr("Verify: OK"));
    EXPECT_THAT(after, ::testing::Not(Contains(HasSubstr("ERROR"))));
}

TEST_F(IopRestart, AnIopThatDoesNotAnswerLeavesTheProgrammingUnverifiedNotFailed) {
    // When the service never answers again, the result is a not-done note rather than an ERROR,
    // and ProgramFlash still returns true.
    const auto after = ProgramAndRestart(SimFlashService::kNeverAgain);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), "Verify: not done \u2014 the IOP did not answer after its reset");
    EXPECT_THAT(after, ::testing::Not(Contains(HasSubstr("ERROR"))));
    // Waited for as a PCI download waits for the monitor: every 200 ms, 41 times.
    EXPECT_EQ(std::count(time.waits.begin(), time.waits.end(), IopFlashTiming::kRestartPollMs), IopFlashTiming::kRestartPolls);
}

TEST_F(FlashProgramming, IopServiceThatNeverFinishesTimesOutAfter128Seconds) {
    SimBoard& board = Open(ChipQ620);
    board.FlashService()->SetNeverFinishes(true);
    EXPECT_FALSE(Programmer().ProgramFlash(Pattern(0x100), 0));
    EXPECT_THAT(status.messages, Contains("ERROR: Timed out waiting for IOP to finish FLASH write"));
    // Every program-poll wait is counted, so the timeout must give up after exactly kProgramPolls
    // waits, no sooner and no later.
    EXPECT_EQ(std::count(time.waits.begin(), time.waits.end(), IopFlashTiming::kProgramPollMs),
              IopFlashTiming::kProgramPolls);
}

TEST_F(FlashProgramming, IopWithoutTheServiceIsReported) {
    SimBoard& board = Open(ChipQ620);
    board.FlashService()->SetAbsent(true);
    std::vector<uint8_t> flash(0x80000);
    // Both the program and the read are tried, so both missing-service messages appear besides the
    // not-responding one.
    EXPECT_FALSE(Programmer().ProgramFlash(Pattern(0x100), 0));
    EXPECT_FALSE(Programmer().ReadFlash(0, flash));
    EXPECT_THAT(status.messages, Contains("ERROR: IOP is not responding"));
    EXPECT_THAT(status.messages, Contains("ERROR: IOP does not support local FLASH programming"));
    EXPECT_THAT(status.messages, Contains("ERROR: IOP does not support local FLASH reading"));
    // Each of the two calls asks kRequestRounds times, waiting kAnswerPolls times per round, hence
    // the factor of 2.
    EXPECT_EQ(std::count(time.waits.begin(), time.waits.end(), IopFlashTiming::kAnswerPollMs),
              2 * IopFlashTiming::kRequestRounds * IopFlashTiming::kAnswerPolls);
}

}  // namespace
