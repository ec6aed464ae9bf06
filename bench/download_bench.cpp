// Download throughput. XModem: a 64 KB image to the emulated board over a
// pty with the program's real pacing, timed from the first block to the
// board's ACK of the end, against the pacing bound (one 10 ms pause per
// block). PCI: a 1 MB download to RAM on the simulator, handshake included
// (the simulated monitor answers at once and the poll pauses pass no real
// time), against a plain bus write of the same bytes. scripts/bench-download
// reports the ratios.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "QuietServices.h"
#include "access/DeviceContext.h"
#include "access/DeviceScan.h"
#include "download/CompressedImage.h"
#include "download/PciDownload.h"
#include "serial/SerialChipAccess.h"
#include "serial/XmodemBlock.h"
#include "serial/XmodemSender.h"
#include "sim/SimQivApi.h"
#include "sim/monitor/PtyBoard.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times the block phase: from the first block to the end's acknowledgement.
class Stopwatch : public TransferStatus {
public:
    void ShowStatus(const std::string& text, bool) override {
        if (text == "Serial download: Complete!") end = Clock::now();
    }
    void AddMessage(const std::string&) override {}
    void PumpMessages() override {}
    bool CancelRequested() const override { return false; }
    void ShowProgress(uint64_t done, uint64_t) override {
        if (done == 0) start = Clock::now();
    }
    void ShowWaitCursor(bool) override {}

    Clock::time_point start, end;
};

// The real clock, without the pause after the end that belongs to no block.
class PacedClock : public XmodemClock {
public:
    void SleepMs(unsigned milliseconds) override {
        if (milliseconds == XmodemTiming::kBlockPauseMs) m_real.SleepMs(milliseconds);
    }
    bool Await(LinkEvent& event, unsigned timeoutMs) override { return m_real.Await(event, timeoutMs); }

private:
    RealXmodemClock m_real;
};

constexpr size_t kXmodemBytes = 64 * 1024;
constexpr size_t kPciBytes = 1024 * 1024;

std::vector<uint8_t> Counting(size_t bytes) {
    std::vector<uint8_t> data(bytes);
    std::iota(data.begin(), data.end(), uint8_t{0});
    return data;
}

void XmodemDownload64K(benchmark::State& state) {
    Quiet prompter;
    NoSleep sleeper;
    SimQivApi api{SimBus::ForChips(std::vector<ChipType>{})};
    DeviceContext ctx(api, prompter, sleeper);
    CSerialChipAccess access(ctx);
    std::string error;
    auto board = PtyBoard::Create(Chip6273, MonitorOptions{}, error);
    if (!board) return state.SkipWithError(error.c_str());
    BoardMonitor& monitor = board->Monitor();
    access.UseLocalBoard(std::move(board));
    if (!access.Connect()) return state.SkipWithError("connect failed");
    const auto image = WrapBinary(Counting(kXmodemBytes), 0x10000, true).Value().bytes;
    const auto request = [&] {
        const auto mailbox = [&](uint32_t n) { return *monitor.Board().Chip().MailboxOffset(n); };
        access.RegisterWrite(nullptr, mailbox(6), 0xAAAABCDE);
        access.RegisterWrite(nullptr, mailbox(7), 0x10000);
        access.ResetIop(nullptr, 0);
    };
    PacedClock clock;
    XmodemSender sender(access, prompter, clock);
    for (auto _ : state) {
        request();
        Stopwatch watch;
        if (!sender.Send(image, watch)) return state.SkipWithError("transfer failed");
        state.SetIterationTime(std::chrono::duration<double>(watch.end - watch.start).count());
    }
    const double blocks = static_cast<double>((image.size() + xmodem::kDataBytes - 1) / xmodem::kDataBytes);
    state.counters["blocks"] = blocks;
    state.counters["bound_ms"] = blocks * XmodemTiming::kBlockPauseMs;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}

struct PciBoard {
    PciBoard() : ctx(api, prompter, sleeper) {
        ScanBus(ctx);
        for (size_t i = 0; i < ctx.m_scanList.Count(); ++i) {
            if (ctx.m_scanList.At(i)->chipType != Chip6273) continue;
            OpenDevice(ctx, i);
            api.Bus().Board(i).DownloadMonitor().SetStartUpTime(std::chrono::milliseconds(0));
        }
    }
    SimQivApi api;
    Quiet prompter;
    NoSleep sleeper;
    DeviceContext ctx;
    Stopwatch status;
    std::vector<uint8_t> image = Counting(kPciBytes);
};

void PciDownload1M(benchmark::State& state) {
    PciBoard board;
    for (auto _ : state) {
        if (!PciDownloadRam(board.ctx, board.status, board.image, 0, 0)) return state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPciBytes));
}

void PlainBusWrite1M(benchmark::State& state) {
    PciBoard board;
    for (auto _ : state) {
        board.api.QivBusIopWrite(board.ctx.m_hDevice, 0, 0, 1, board.image.data(), kPciBytes, QivWidth32);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPciBytes));
}

}  // namespace

BENCHMARK(XmodemDownload64K)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PciDownload1M)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlainBusWrite1M)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
