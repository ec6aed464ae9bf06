// Serial download to RAM and FLASH against the emulated board over a real
// pty: the mailbox requests, the reset and the XModem transfer with the
// board's faults.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "download/CancellableWait.h"
#include "download/CompressedImage.h"
#include "download/SerialDownload.h"
#include "serial/EmulatedBoard.h"
#include "serial/XmodemSender.h"
#include "support/FastXmodemClock.h"
#include "support/RecordingStatus.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Program images are wrapped as one record at this address, and the RAM reads and the board's
// report are checked here. kEntry lies 40h above it, so a report naming 00010040h shows that the
// entry point was passed on and not the load address.
constexpr uint32_t kLoadAddress = 0x10000;
constexpr uint32_t kEntry = 0x10040;
// The board's start-request interval is kept short so that the wait for the first XModem request
// passes quickly in every test.
constexpr unsigned kStartIntervalMs = 20;

// Builds the emulated monitor's options for one test, with the start interval shortened and the
// given XModem faults injected. The stall time is set explicitly as well, for tests that wait for
// the board to give a transfer up on its own.
MonitorOptions WithFaults(const XmodemFaults& faults) {
    MonitorOptions options;
    options.xmodemStartIntervalMs = kStartIntervalMs;
    options.xmodemStallMs = 500;
    options.xmodem = faults;
    return options;
}

std::vector<uint8_t> Program(size_t bytes) {
    std::vector<uint8_t> program(bytes);
    // The pattern counts up from 7 and wraps at 255 because of uint8_t, so it repeats every 256
    // bytes and its first bytes differ from zeroed memory.
    std::iota(program.begin(), program.end(), uint8_t{7});
    return program;
}

// Emulated board with a downloader wired to its context, its access layer, a recording status sink
// and a fast clock. Its helpers read the board's memory and report back for the checks.
struct SerialDownloadBoard : EmulatedBoard {
    // silentWaitMs goes to the clock. The silence tests pass 5, and the tests that count waits
    // pass 1.
    explicit SerialDownloadBoard(const XmodemFaults& faults = {}, unsigned silentWaitMs = 2000)
        : EmulatedBoard(Chip6273, WithFaults(faults)), clock(silentWaitMs), downloader(ctx, access, status, clock) {
        // Connect reports success as 1. Each test asserts connected before it downloads anything.
        connected = access.Connect() == 1;
    }

    // The program as the host sends it: one record at the load address.
    std::vector<uint8_t> Image(const std::vector<uint8_t>& program) {
        // The record's byte order follows the connected device's bigEndianCpu flag. Value()
        // assumes that WrapBinary accepted the program.
        return WrapBinary(program, kLoadAddress, ctx.m_device.bigEndianCpu == 1).Value().bytes;
    }

    std::vector<uint8_t> Ram(uint32_t address, size_t bytes) { return Memory(address, bytes); }
    std::vector<uint8_t> Memory(uint32_t address, size_t bytes) {
        // The simulator stays locked for the whole loop, so the board's own thread cannot change
        // memory between the single-byte reads.
        auto lock = Sim().Lock();
        std::vector<uint8_t> out(bytes);
        uint32_t unit = 0;
        for (size_t i = 0; i < bytes; ++i) {
            // Each byte is read with width 1, so the bus's word order cannot reorder the result.
            Sim().LocalBus().Read(address + static_cast<uint32_t>(i), 1, unit);
            out[i] = static_cast<uint8_t>(unit);
        }
        return out;
    }

    // The link is back in terminal mode and answers the protocol.
    bool LinkUsable() {
        // Both conditions must hold: the router is back in terminal mode, and a '@' transaction
        // still gets an answer.
        return access.Router().Mode() == LinkTerminal && access.Link().Transact('@', "").has_value();
    }

    // The pause after the IOP reset, slept in slices so that Cancel is looked at often.
    unsigned ResetPauseMs() const {
        // Only pauses exactly kCancelSliceMs long are counted, so the 1000 ms pause after the
        // transfer is left out. The sum is the length of the reset pause.
        return static_cast<unsigned>(std::count(clock.pauses.begin(), clock.pauses.end(), kCancelSliceMs)) *
               kCancelSliceMs;
    }

    // Waits for the board's report of the transfer.
    std::string Report() {
        // Polls every 5 ms for at most 400 rounds, about 2 s, because the board writes its report
        // on its own thread after the transfer.
        for (int i = 0; i < 400 && Monitor().LastDownloadReport().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Monitor().LastDownloadReport();
    }

    bool connected = false;
    RecordingStatus status;
    FastXmodemClock clock;
    SerialDownloader downloader;
};

TEST(SerialDownload, RamImageReachesTheBoardsRam) {
    SerialDownloadBoard board;
    ASSERT_TRUE(board.connected);
    const auto program = Program(300);
    ASSERT_TRUE(board.downloader.DownloadRam(board.Image(program), kEntry));

    EXPECT_EQ(board.Ram(kLoadAddress, program.size()), program);
    // 300 bytes are 12Ch, so the last byte sits at 10000h + 12Ch - 1 = 1012Bh.
    EXPECT_THAT(board.Report(), HasSubstr("Loaded 300 bytes into RAM at 00010000h-0001012Bh, started at 00010040h"));
    EXPECT_THAT(board.status.messages,
                ElementsAre("Initiating Serial download to IOP RAM....", "Resetting the IOP....",
                            "Serial download: Waiting for IOP response...", "Beginning Serial download (0kb)....",
                            "Serial download: Complete!"));
    // Mailbox B (58h) and C (5Ch) of the 6273 at the register base, then the reset.
    EXPECT_THAT(board.Monitor().Frames(), ::testing::IsSupersetOf({"I400000d8 aaaabcde", "I400000dc 10040", "!"}));
    // The frames are compared as a superset, so any other frames the monitor logs do not matter.
    // The values are the entry 10040h in mailbox C followed by the reset.
    EXPECT_EQ(board.ResetPauseMs(), SerialDownloadTiming::kRamResetPauseMs);
    // The last pause on the clock must be the one after the transfer, so nothing else is slept
    // once the blocks are done.
    EXPECT_EQ(board.clock.pauses.back(), 1000u) << "the pause after the end of the transfer";
    EXPECT_TRUE(board.prompter.Shown().empty());
    EXPECT_TRUE(board.LinkUsable());
}

TEST(SerialDownload, BlockNumbersWrapPastTwoHundredFiftyFive) {
    SerialDownloadBoard board;
    ASSERT_TRUE(board.connected);
    // 38400 bytes plus the record's header and end make 301 blocks. The one-byte block number
    // therefore wraps past 255, and RAM matches only if the wrap is handled on both sides.
    const auto program = Program(300 * 128);  // 300 blocks and a bit
    ASSERT_TRUE(board.downloader.DownloadRam(board.Image(program), kLoadAddress));
    EXPECT_EQ(board.Ram(kLoadAddress, program.size()), program);
    // The progress count ends at the exact image size, not rounded up to whole 128-byte blocks.
    EXPECT_EQ(board.status.progress.back(), board.Image(program).size());
}

struct NakCase {
    unsigned naks;
    bool succeeds;
};

class SerialDownloadNaks : public ::testing::TestWithParam<NakCase> {};

TEST_P(SerialDownloadNaks, SixNaksOfABlockAreRetriedTheSeventhGivesUp) {
    // The board NAKs block 2 the given number of times. Six NAKs still end in success, while a
    // seventh exhausts the retries.
    SerialDownloadBoard board({.nakBlock = 2, .nakTimes = GetParam().naks});
    ASSERT_TRUE(board.connected);
    const auto program = Program(1000);
    EXPECT_EQ(board.downloader.DownloadRam(board.Image(program), kEntry), GetParam().succeeds);
    if (GetParam().succeeds) {
        EXPECT_EQ(board.Ram(kLoadAddress, program.size()), program);
        EXPECT_TRUE(board.prompter.Shown().empty());
    } else {
        EXPECT_THAT(board.prompter.Shown(), ElementsAre("ERROR: XModem exceeded maximum retries."));
        EXPECT_EQ(board.status.messages.back(), "ERROR: Serial download failed");
    }
    // Whether the transfer succeeds or fails, the link is handed back to terminal mode.
    EXPECT_EQ(board.access.Router().Mode(), LinkTerminal);
}

INSTANTIATE_TEST_SUITE_P(Retries, SerialDownloadNaks, ::testing::Values(NakCase{6, true}, NakCase{7, false}));

struct CanCase {
    const char* name;
    XmodemFaults faults;
    size_t programBytes;
    const char* warning;
};

// A lone CAN skips its block and the transfer goes on (the emulated board
// takes the block all the same); the message list names the blocks
// skipped, and a skipped last block ends the transfer.
class SerialDownloadCans : public ::testing::TestWithParam<CanCase> {};

TEST_P(SerialDownloadCans, ALoneCanSkipsItsBlock) {
    SerialDownloadBoard board(GetParam().faults);
    ASSERT_TRUE(board.connected);
    const auto program = Program(GetParam().programBytes);
    // Blocks are 128 bytes, rounded up. For example, 2000 program bytes plus 16 bytes of header
    // and end give 2016 bytes, and (2016 + 127) / 128 = 16.
    const size_t blocks = (board.Image(program).size() + 127) / 128;
    EXPECT_TRUE(board.downloader.DownloadRam(board.Image(program), kEntry));
    EXPECT_EQ(board.Ram(kLoadAddress, program.size()), program);
    // A lone CAN is told apart from a cancel by waiting for a possible second CAN, and that wait
    // must show up among the clock's waits.
    EXPECT_THAT(board.clock.waits, ::testing::Contains(XmodemTiming::kSecondCanWaitMs)) << "the wait for a second CAN";
    // Progress is reported once at 0 and then once per block, so a skipped block is neither
    // repeated nor followed by extra reports.
    EXPECT_EQ(board.status.progress.size(), 1 + blocks) << "one block after another, none past the end";
    // The first four status messages are not checked. The completion line must be followed by
    // exactly one warning that counts the skipped blocks.
    EXPECT_THAT(board.status.messages,
                ::testing::ElementsAre(::testing::_, ::testing::_, ::testing::_, ::testing::_,
                                       "Serial download: Complete!", GetParam().warning));
    EXPECT_TRUE(board.prompter.Shown().empty());
}

// 2000 bytes make 16 blocks with the record's header and end, 752 bytes six.
INSTANTIATE_TEST_SUITE_P(
    Skips, SerialDownloadCans,
    ::testing::Values(CanCase{"ThirdBlock", {.canBlock = 3, .canCount = 1}, 2000,
                              "WARNING: The IOP did not acknowledge 1 block (answered CAN)."},
                      CanCase{"LastBlock", {.canBlock = 16, .canCount = 1}, 2000,
                              "WARNING: The IOP did not acknowledge 1 block (answered CAN)."},
                      CanCase{"SixBlocksOfSix", {.canEveryBlock = true}, 752,
                              "WARNING: The IOP did not acknowledge 6 blocks (answered CAN)."}),
    [](const auto& param) { return std::string(param.param.name); });

struct CancelCase {
    const char* name;
    XmodemFaults faults;
    size_t blocksSent;
};

class SerialDownloadCancelled : public ::testing::TestWithParam<CancelCase> {};

// Two CANs cancel, in one write or apart; so does a receiver that skips
// more than six blocks. The transfer never ends in success then.
TEST_P(SerialDownloadCancelled, TheBoardCancels) {
    // TwoCansApart reports 3 blocks as sent and TwoCansInOneWrite 2, the CAN blocks themselves
    // included. ACanForEveryBlock with 2000 bytes, which is 16 blocks, is cancelled at the skip
    // after the limit. The 752-byte case above has only six blocks, so skipping all of them still
    // succeeds.
    SerialDownloadBoard board(GetParam().faults);
    ASSERT_TRUE(board.connected);
    EXPECT_FALSE(board.downloader.DownloadRam(board.Image(Program(2000)), kEntry));
    EXPECT_THAT(board.prompter.Shown(), ElementsAre("ERROR: Transfer was cancelled by remote system."));
    EXPECT_EQ(board.status.messages.back(), "ERROR: Serial download failed");
    EXPECT_EQ(board.status.progress.size(), 1 + GetParam().blocksSent);
    // The board still writes a report after a cancel, which the test only requires to be
    // non-empty.
    EXPECT_NE(board.Report(), "");
    EXPECT_TRUE(board.LinkUsable());
}

INSTANTIATE_TEST_SUITE_P(
    Cancels, SerialDownloadCancelled,
    ::testing::Values(CancelCase{"TwoCansApart", {.canBlock = 3, .canCount = 2}, 3},
                      CancelCase{"TwoCansInOneWrite", {.canBlock = 2, .canCount = 2, .canTogether = true}, 2},
                      CancelCase{"ACanForEveryBlock", {.canEveryBlock = true}, XmodemTiming::kMaxSkippedBlocks + 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SerialDownload, ABoardThatHangsUpMidTransferIsALostLink) {
    SerialDownloadBoard board;
    ASSERT_TRUE(board.connected);
    const std::string device = board.pty->DevicePath();
    size_t waitsAtHangUp = 0;
    // The board is unplugged once 1024 bytes are done. The null check on pty keeps the unplug from
    // being repeated on later reports.
    board.status.onProgress = [&](uint64_t done) {
        if (done < 1024 || !board.pty) return;
        board.Unplug();
        waitsAtHangUp = board.clock.waits.size();
    };
    EXPECT_FALSE(board.downloader.DownloadRam(board.Image(Program(8000)), kEntry));
    EXPECT_THAT(board.prompter.Shown(),
                ElementsAre("ERROR: The link to the board on " + device +
                            " is lost.\n\nCheck the board and its cable, then connect again."));
    EXPECT_EQ(board.status.messages.back(), "ERROR: Serial download failed");
    EXPECT_LT(board.clock.waits.size() - waitsAtHangUp, 5u) << "noticed at once, not after the answer's time-out";
    EXPECT_EQ(board.access.Router().Mode(), LinkTerminal);
}

TEST(SerialDownload, AnAnswerInTheLastWaitIsAccepted) {
    SerialDownloadBoard board;
    ASSERT_TRUE(board.connected);
    // The first block's answer is heard only in its 50th wait.
    board.status.onProgress = [&](uint64_t done) {
        // Set before the first block goes out, so that the first answer is missed in every wait
        // but the last one allowed.
        if (done == 0) board.clock.deafWaits = XmodemTiming::kAnswerWaits - 1;
    };
    EXPECT_TRUE(board.downloader.DownloadRam(board.Image(Program(100)), kEntry));
    EXPECT_TRUE(board.prompter.Shown().empty());
}

struct SilentCase {
    const char* name;
    XmodemFaults faults;
    const char* messageBox;  // "" for a silent failure
};

class SerialDownloadSilence : public ::testing::TestWithParam<SilentCase> {};

TEST_P(SerialDownloadSilence, ABoardThatStopsAnsweringFailsWithinTheBudget) {
    // A 5 ms silent wait keeps the failure paths short. The board's own time-out still has to
    // arrive for Report.
    SerialDownloadBoard board(GetParam().faults, 5);
    ASSERT_TRUE(board.connected);
    EXPECT_FALSE(board.downloader.DownloadRam(board.Image(Program(600)), kEntry));
    // Only GarbledAck raises a message box. A board that never starts, or never acknowledges the
    // end, fails without one, and only the status messages record it.
    if (*GetParam().messageBox)
        EXPECT_THAT(board.prompter.Shown(), ElementsAre(GetParam().messageBox));
    else
        EXPECT_TRUE(board.prompter.Shown().empty());
    EXPECT_EQ(board.status.messages.back(), "ERROR: Serial download failed");
    // The wait cursor must be cleared again on the failure path.
    EXPECT_FALSE(board.status.waitCursor);
    // The board gives the transfer up in its own time; the link then works again.
    EXPECT_EQ(board.Report(), "Download timed out");
    EXPECT_TRUE(board.LinkUsable());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SerialDownloadSilence,
    ::testing::Values(SilentCase{"NeverStarts", {.neverStart = true}, ""},
                      SilentCase{"GarbledAck", {.corruptAckBlock = 2}, "ERROR: XModem timed out waiting for response."},
                      SilentCase{"NoAckOfTheEnd", {.neverAckEot = true}, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SerialDownload, StartAndAnswerWaitsKeepTheirLimits) {
    {
        // A board that never sends its start request is waited for exactly kStartRounds rounds of
        // 100 ms each.
        SerialDownloadBoard board({.neverStart = true}, 1);
        ASSERT_TRUE(board.connected);
        EXPECT_FALSE(board.downloader.DownloadRam(board.Image(Program(10)), kEntry));
        EXPECT_EQ(board.clock.waits, std::vector<unsigned>(XmodemTiming::kStartRounds, 100u));
    }
    SerialDownloadBoard board({.corruptAckBlock = 1}, 1);
    ASSERT_TRUE(board.connected);
    EXPECT_FALSE(board.downloader.DownloadRam(board.Image(Program(10)), kEntry));
    // Only the last kAnswerWaits waits belong to the garbled answer of block 1. Earlier waits,
    // such as the start rounds, are left out.
    const std::vector<unsigned> answerWaits(board.clock.waits.end() - XmodemTiming::kAnswerWaits,
                                            board.clock.waits.end());
    EXPECT_EQ(answerWaits, std::vector<unsigned>(XmodemTiming::kAnswerWaits, 100u));
}

TEST(SerialDownload, CancelIsNoticedAtTheNext2KStepAndSendsOneCan) {
    SerialDownloadBoard board;
    ASSERT_TRUE(board.connected);
    // Cancel is requested from 1000 bytes on. It is only looked at every 2048 bytes, so the
    // transfer stops after 16 blocks.
    board.status.cancelAt = 1000;
    unsigned pumpsBeforeTheBlocks = 0;
    board.status.onProgress = [&](uint64_t done) {
        if (done == 0) pumpsBeforeTheBlocks = board.status.pumps;
    };
    EXPECT_FALSE(board.downloader.DownloadRam(board.Image(Program(8000)), kEntry));
    EXPECT_EQ(board.status.progress.back(), 2048u) << "cancel is looked at every 2048 bytes";
    EXPECT_EQ(board.status.messages.back(), "Serial download: *** User Cancelled ***");
    EXPECT_TRUE(board.prompter.Shown().empty());
    EXPECT_EQ(board.Report(), "Download cancelled");
    // The image is 8000 + 16 = 8016 bytes, which is 7.8 KB, so the total reads as 8K and the count
    // done as 2k.
    EXPECT_THAT(board.status.statusTexts, ::testing::Contains("Serial download: 2k of 8K"));
    // Between the report at 0 and the cancel there is exactly one event pump, the one at the
    // 2048-byte step.
    EXPECT_EQ(board.status.pumps - pumpsBeforeTheBlocks, 1u);
    EXPECT_TRUE(board.LinkUsable());
}

// The total is rounded up, so that the count done never passes it.
TEST(SerialDownload, ProgressCountsUpToItsTotal) {
    SerialDownloadBoard board;
    ASSERT_TRUE(board.connected);
    // 3984 program bytes plus the 16 bytes of header and end make exactly 4000. At 3.9 KB the
    // total reads 4K only when it is rounded up.
    const auto image = board.Image(Program(4000 - 16));
    ASSERT_EQ(image.size(), 4000u);
    ASSERT_TRUE(board.downloader.DownloadRam(image, kEntry));
    EXPECT_THAT(board.status.statusTexts, ::testing::Contains("Serial download: 4k of 4K"));
    EXPECT_THAT(board.status.statusTexts, ::testing::Not(::testing::Contains("Serial download: 4k of 3K")));
}

TEST(SerialDownload, CancelBeforeTheStartTouchesNothing) {
    SerialDownloadBoard board;
    ASSERT_TRUE(board.connected);
    const size_t framesBefore = board.Monitor().Frames().size();
    board.status.cancel = true;
    EXPECT_FALSE(board.downloader.DownloadRam(board.Image(Program(3000)), kEntry));
    // Comparing the frame count before and after shows that a cancel set in advance sends nothing
    // to the monitor.
    EXPECT_EQ(board.Monitor().Frames().size(), framesBefore) << "no mailbox request, no reset";
    EXPECT_THAT(board.status.messages,
                ElementsAre("Initiating Serial download to IOP RAM....", "*** User Cancelled ***"));
    EXPECT_TRUE(board.LinkUsable());
}

// Cancel during the pause after the reset, and while a board that never
// starts is awaited: noticed at the next slice or round, never reported as a
// failed download.
TEST(SerialDownload, CancelIsHonouredInTheWaitsBeforeTheTransfer) {
    {
        SerialDownloadBoard board;
        ASSERT_TRUE(board.connected);
        size_t pausesAtCancel = 0;
        board.status.onPump = [&] {
            if (board.clock.pauses.size() < 4 || board.status.cancel) return;
            board.status.cancel = true;
            pausesAtCancel = board.clock.pauses.size();
        };
        // DownloadFlash is used here because its reset pause is the longer one and is slept in
        // slices.
        EXPECT_FALSE(board.downloader.DownloadFlash(board.Image(Program(3000)), 0x10000));
        EXPECT_EQ(board.clock.pauses.size(), pausesAtCancel) << "no further pause once Cancel is seen";
        EXPECT_EQ(board.status.messages.back(), "*** User Cancelled ***");
        EXPECT_TRUE(board.clock.waits.empty()) << "the board's start was not awaited";
    }
    SerialDownloadBoard board({.neverStart = true}, 1);
    ASSERT_TRUE(board.connected);
    // Cancel turns on as soon as the first 100 ms start round has been waited, so exactly one
    // round must have passed.
    board.status.onPump = [&] { board.status.cancel = !board.clock.waits.empty(); };
    EXPECT_FALSE(board.downloader.DownloadRam(board.Image(Program(3000)), kEntry));
    EXPECT_EQ(board.clock.waits.size(), 1u) << "Cancel is looked at after every 100 ms round";
    EXPECT_EQ(board.status.messages.back(), "Serial download: *** User Cancelled ***");
    EXPECT_THAT(board.status.messages, ::testing::Not(::testing::Contains("ERROR: Serial download failed")));
    EXPECT_TRUE(board.prompter.Shown().empty());
    EXPECT_EQ(board.access.Router().Mode(), LinkTerminal);
}

TEST(SerialDownload, FlashImageIsStagedThenProgrammedAtItsOffset) {
    SerialDownloadBoard board;
    ASSERT_TRUE(board.connected);
    const auto program = Program(700);
    constexpr uint32_t kOffset = 0x20000;
    ASSERT_TRUE(board.downloader.DownloadFlash(board.Image(program), kOffset));

    // The FLASH contents are read at the monitor's FLASH base plus the offset given to
    // DownloadFlash.
    EXPECT_EQ(board.Memory(board.Monitor().FlashBase() + kOffset, program.size()), program);
    EXPECT_EQ(board.Report(), "Programmed 700 bytes into FLASH at offset 00020000h");
    EXPECT_THAT(board.status.messages,
                ElementsAre("Initiating Serial download to IOP....", "Informing IOP of FLASH download....",
                            "Resetting the IOP....", "Serial download: Waiting for IOP response...",
                            "Beginning Serial download (0kb)....", "Serial download: Complete!"));
    // Mailbox C, B and A in that order, then the reset.
    const auto frames = board.Monitor().Frames();
    // The search starts at mailbox C, so that frames logged before the request do not matter. The
    // value 2BCh in mailbox A is 700, the program's size.
    const auto c = std::find(frames.begin(), frames.end(), "I400000dc 20000");
    ASSERT_NE(c, frames.end());
    EXPECT_THAT(std::vector<std::string>(c, frames.end()),
                ElementsAre("I400000dc 20000", "I400000d8 aaaafafa", "I400000d4 2bc", "!"));
    EXPECT_EQ(board.ResetPauseMs(), SerialDownloadTiming::kFlashResetPauseMs);
}

}  // namespace
