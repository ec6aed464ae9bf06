// Direct FLASH programming on the simulator: 512 KB programmed into the
// 6271 reference board's AM29F040 through the chip's FLASH window (erase,
// command cycles and data polling for every byte; no read-back, no IOP
// reset), against the same bytes written into the board's RAM through the
// same window, byte by byte, by the same board-memory calls. The part erases
// in its simulated time. scripts/bench-flash interleaves the two and reports
// the ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <numeric>
#include <vector>

#include "QuietServices.h"
#include "access/BoardMemory.h"
#include "access/DeviceContext.h"
#include "access/DeviceScan.h"
#include "download/FlashProgrammer.h"
#include "download/FlashWindow.h"
#include "sim/SimQivApi.h"

namespace {

constexpr size_t kFlashBytes = 512 * 1024;

class SilentStatus : public TransferStatus {
public:
    void ShowStatus(const std::string&, bool) override {}
    void AddMessage(const std::string&) override {}
    void PumpMessages() override {}
    bool CancelRequested() const override { return false; }
    void ShowProgress(uint64_t, uint64_t) override {}
    void ShowWaitCursor(bool) override {}
};

// The 6271 reference board, opened in PCI mode: an AM29F040 programmed by the host.
struct FlashBoard {
    FlashBoard() : ctx(api, prompter, sleeper) {
        ScanBus(ctx);
        for (size_t i = 0; i < ctx.m_scanList.Count(); ++i) {
            if (ctx.m_scanList.At(i)->chipType != Chip6271) continue;
            OpenDevice(ctx, i);
            board = &api.Bus().Board(i);
            break;
        }
        std::iota(image.begin(), image.end(), uint8_t{0x11});
    }
    bool Ready() const {
        return board && board->Flash() && board->Flash()->Part().flashType == FlashAM29F040 &&
               ctx.m_device.flashAccess == FlashAccessHost;
    }

    SimQivApi api;
    Quiet prompter;
    NoSleep sleeper;
    DeviceContext ctx;
    SilentStatus status;
    SimBoard* board = nullptr;
    std::vector<uint8_t> image = std::vector<uint8_t>(kFlashBytes);
};

void FlashProgram512K(benchmark::State& state) {
    FlashBoard b;
    if (!b.Ready()) return state.SkipWithError("no AM29F040 board programmed by the host");
    FlashProgrammer programmer(b.ctx, b.status, [] { return std::chrono::steady_clock::now(); },
                               {.resetIop = false, .verify = false, .limits = {}});
    for (auto _ : state) {
        if (!programmer.ProgramFlash(b.image, 0)) return state.SkipWithError("programming failed");
    }
    const auto contents = b.board->Flash()->Contents();
    if (!std::equal(b.image.begin(), b.image.end(), contents.begin())) state.SkipWithError("FLASH differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFlashBytes));
}

// The window as the board powers up shows its RAM from local address 0.
void PlainWindowWrite512K(benchmark::State& state) {
    FlashBoard b;
    uint32_t window = 0;
    if (!b.Ready() || !FlashWindow::HostAddress(b.ctx, b.status, window))
        return state.SkipWithError("no FLASH window");
    for (auto _ : state) {
        for (size_t i = 0; i < kFlashBytes; ++i)
            if (!WriteBoardUnit(b.ctx, window + static_cast<uint32_t>(i), 1, b.image[i]))
                return state.SkipWithError("window write faulted");
    }
    for (size_t i = 0; i < kFlashBytes; i += 4099)
        if (b.board->Ram().Byte(static_cast<uint32_t>(i)) != b.image[i]) return state.SkipWithError("RAM differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFlashBytes));
}

}  // namespace

BENCHMARK(FlashProgram512K)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlainWindowWrite512K)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
