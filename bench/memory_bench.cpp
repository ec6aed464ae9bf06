// Memory window: Read Block in serial mode over a pty against the emulated
// board (64 exchanges in 32-bit units) against 64 raw round trips of the same
// frame sizes. scripts/bench-memory reports the figures.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "RawPeer.h"
#include "SerialBenchLink.h"
#include "access/DeviceContext.h"
#include "memory/MemoryWindowModel.h"
#include "serial/IopFrames.h"
#include "serial/SerialChipAccess.h"
#include "sim/SimQivApi.h"
#include "sim/monitor/PtyBoard.h"

namespace {

constexpr int kUnitBytes = 4;
constexpr uint32_t kAddress = 0x1000;
constexpr uint32_t kUnits = MemoryBlock::kBytes / kUnitBytes;

void SerialReadBlock(benchmark::State& state) {
    Link link;
    if (!link.access.Connect()) return state.SkipWithError("connect failed");
    MemoryWindowModel model(link.ctx);
    model.SetWidth(kUnitBytes);
    model.SetOffsetText(iop::FormatHex(kAddress));
    for (auto _ : state) {
        model.ReadBlock();
        if (model.Lines().size() != static_cast<size_t>(MemoryWindowModel::kLines))
            return state.SkipWithError("the block was not read");
    }
}
BENCHMARK(SerialReadBlock)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same number of round trips of a 32-bit read's frame sizes, with no protocol stack.
void RawReadBlockRoundTrips(benchmark::State& state) {
    RawPeer peer(iop::BuildReply("12345678"));
    const std::string frame = iop::BuildFrame(*iop::ReadCommandFor(kUnitBytes), iop::FormatAddress(kAddress, 0));
    for (auto _ : state)
        for (uint32_t i = 0; i < kUnits; ++i) peer.RoundTrip(frame);
}
BENCHMARK(RawReadBlockRoundTrips)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
