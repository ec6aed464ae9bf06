// Serial link throughput over a pty against tarvik-board run as its own
// process: protocol exchanges (a 32-bit read each) and a 64 KB memory read,
// beside raw round trips of the same frame sizes over a pty to a peer
// process with no protocol stack. scripts/bench-serial reports the rates and
// their ratio. Also the time a connect to a board that never answers takes
// to give up (the protocol's own budget).
//   serial_bench --board=PATH/tarvik-board [benchmark options]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "QuietServices.h"
#include "BoardProcess.h"
#include "RawPeer.h"
#include "access/DeviceContext.h"
#include "serial/IopFrames.h"
#include "serial/SerialChipAccess.h"
#include "sim/SimQivApi.h"

namespace {

std::string g_boardProgram;

// A serial access object with the program's real timing, its port standing
// for a 6273 board served by a tarvik-board process.
struct Link {
    explicit Link(std::vector<std::string> boardOptions = {}) : ctx(api, prompter, sleeper), access(ctx) {
        boardOptions.insert(boardOptions.begin(), {"--chip", "6273"});
        board = std::make_unique<BoardProcess>(g_boardProgram, boardOptions);
        access.SetDeviceOverride(board->DevicePath());
    }
    ~Link() { access.ClosePort(); }
    bool Started() const { return !board->DevicePath().empty(); }
    SimQivApi api{SimBus::ForChips(std::vector<ChipType>{})};  // no PCI boards: serial only
    Quiet prompter;
    RealSleeper sleeper;
    DeviceContext ctx;
    CSerialChipAccess access;
    std::unique_ptr<BoardProcess> board;
};

// The frames of ProtocolRead: the identification register's address and value.
const std::string kRegisterFrame = iop::BuildFrame('i', "40000000");
const std::string kRegisterReply = iop::BuildReply("a2735e2d");
// The reply of ProtocolRead64K: RAM after power-up holds zeros.
const std::string kZeroReply = iop::BuildReply("0");

void ProtocolRead(benchmark::State& state) {
    Link link;
    if (!link.Started()) return state.SkipWithError("tarvik-board did not start");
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
    if (!link.Started()) return state.SkipWithError("tarvik-board did not start");
    if (!link.access.Connect()) return state.SkipWithError("connect failed");
    std::vector<uint32_t> block(0x10000 / 4);
    for (auto _ : state) link.access.MemoryReadBlock(nullptr, 0, static_cast<uint32_t>(block.size()), block.data(), 4);
    state.SetBytesProcessed(state.iterations() * 0x10000);
}
BENCHMARK(ProtocolRead64K)->UseRealTime()->Unit(benchmark::kMillisecond);

void RawRoundTrip(benchmark::State& state) {
    RawPeer peer(kRegisterReply, RawPeer::PeerProcess);
    for (auto _ : state) peer.RoundTrip(kRegisterFrame);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RawRoundTrip)->UseRealTime();

void RawRoundTrip64K(benchmark::State& state) {
    RawPeer peer(kZeroReply, RawPeer::PeerProcess);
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
    Link link({"--drop-every", "1"});
    if (!link.Started()) return state.SkipWithError("tarvik-board did not start");
    for (auto _ : state) {
        if (link.access.Connect()) state.SkipWithError("a silent board connected");
        link.access.ClosePort();
    }
}
BENCHMARK(ConnectToSilentBoard)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    constexpr char kBoardFlag[] = "--board=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kBoardFlag, sizeof kBoardFlag - 1) != 0) {
            std::fprintf(stderr, "serial_bench: unknown option %s\n", argv[i]);
            return 2;
        }
        g_boardProgram = argv[i] + sizeof kBoardFlag - 1;
    }
    if (g_boardProgram.empty()) {
        std::fprintf(stderr, "serial_bench: name the board program with --board=PATH\n");
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
