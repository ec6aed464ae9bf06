// Serial link throughput over a pty against the emulated board: protocol
// exchanges (a 32-bit read each) and a 64 KB memory read, beside raw round
// trips of the same frame sizes over the same kind of pty with no protocol
// stack. scripts/bench-serial reports the ratio. Also the time a connect to
// a board that never answers takes to give up (the protocol's own budget).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "access/DeviceContext.h"
#include "serial/IopFrames.h"
#include "serial/SerialChipAccess.h"
#include "sim/SimQivApi.h"
#include "sim/monitor/PtyBoard.h"
#include "RawPeer.h"

namespace {

class Quiet : public Prompter {
public:
    PromptAnswer Ask(const std::string&, PromptButtons, PromptIcon) override { return PromptAnswer::No; }
};

// A connected serial access object on an emulated 6273 board, with the
// program's real timing.
struct Link {
    explicit Link(const MonitorOptions& options = {}) : ctx(api, prompter, sleeper), access(ctx) {
        std::string error;
        auto board = PtyBoard::Create(Chip6273, options, error);
        access.UseLocalBoard(std::move(board));
    }
    SimQivApi api{SimBus::ForChips(std::vector<ChipType>{})};  // no PCI boards: serial only
    Quiet prompter;
    RealSleeper sleeper;
    DeviceContext ctx;
    CSerialChipAccess access;
};

// The frames of ProtocolRead: the identification register's address and value.
const std::string kRegisterFrame = iop::BuildFrame('i', "40000000");
const std::string kRegisterReply = iop::BuildReply("a2735e2d");
// The reply of ProtocolRead64K: RAM after power-up holds zeros.
const std::string kZeroReply = iop::BuildReply("0");

void ProtocolRead(benchmark::State& state) {
    Link link;
    if (!link.access.Connect()) return state.SkipWithError("connect failed");
    uint32_t value = 0;
    for (auto _ : state) {
        link.access.MemoryRead(nullptr, 0x40000000, value, 4);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ProtocolRead)->UseRealTime();

void ProtocolRead64K(benchmark::State& state) {
    Link link;
    if (!link.access.Connect()) return state.SkipWithError("connect failed");
    std::vector<uint32_t> block(0x10000 / 4);
    for (auto _ : state) link.access.MemoryReadBlock(nullptr, 0, static_cast<uint32_t>(block.size()), block.data(), 4);
    state.SetBytesProcessed(state.iterations() * 0x10000);
}
BENCHMARK(ProtocolRead64K)->UseRealTime()->Unit(benchmark::kMillisecond);

void RawRoundTrip(benchmark::State& state) {
    RawPeer peer(kRegisterReply);
    for (auto _ : state) peer.RoundTrip(kRegisterFrame);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RawRoundTrip)->UseRealTime();

void RawRoundTrip64K(benchmark::State& state) {
    RawPeer peer(kZeroReply);
    std::vector<std::string> frames;
    for (uint32_t address = 0; address < 0x10000; address += 4) frames.push_back(iop::BuildFrame('i', iop::FormatHex(address)));
    for (auto _ : state)
        for (const std::string& frame : frames) peer.RoundTrip(frame);
    state.SetBytesProcessed(state.iterations() * 0x10000);
}
BENCHMARK(RawRoundTrip64K)->UseRealTime()->Unit(benchmark::kMillisecond);

// A connect to a board that never answers: three tries of a 500 ms wait
// and a 200 ms pause each.
void ConnectToSilentBoard(benchmark::State& state) {
    MonitorOptions silent;
    silent.dropEvery = 1;
    Link link(silent);
    for (auto _ : state) {
        if (link.access.Connect()) state.SkipWithError("a silent board connected");
        link.access.ClosePort();
    }
}
BENCHMARK(ConnectToSilentBoard)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
