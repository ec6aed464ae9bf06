// Register views: opening every view of each simulated chip (load, model and
// window), and in serial mode the 6273 local configuration view's load over
// a pty against the same number of raw round trips. scripts/bench-regviews
// reports the figures.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "RawPeer.h"
#include "SerialBenchLink.h"
#include "access/DeviceContext.h"
#include "app/FrameTables.h"
#include "app/TarvikApp.h"
#include "regviews/RegisterIo.h"
#include "regviews/ui/RegisterView.h"
#include "serial/SerialChipAccess.h"
#include "sim/SimQivApi.h"
#include "sim/monitor/PtyBoard.h"

namespace {

constexpr int kLocal6273 = 9;
constexpr int kCpuView = 23;  // serial mode only

void OpenEveryView(benchmark::State& state) {
    const ChipType chip = static_cast<ChipType>(state.range(0));
    Quiet prompter;
    CTarvikApp app(std::make_unique<SimQivApi>(SimBus::ForChips(std::vector<ChipType>{chip})), prompter);
    app.Startup("/nonexistent/Tarvik.qiv");
    for (auto _ : state) {
        for (const RegisterCommand& command : RegisterMenuFor(chip)->commands) {
            if (command.viewNumber == kCpuView) continue;
            std::unique_ptr<QWidget> view(MakeRegisterView(*FindRegisterGroup(command.viewNumber), app.Context(), nullptr));
            if (!view) return state.SkipWithError("a view did not load");
        }
    }
}
BENCHMARK(OpenEveryView)->Arg(Chip6271)->Arg(Chip6273)->Arg(ChipQ620)->Arg(Chip6275)->UseRealTime()->Unit(benchmark::kMillisecond);

size_t RegistersLoaded(const RegisterGroup& group) {
    size_t count = 0;
    for (const LoadStep& step : group.loads) count += step.count / 4;
    return count;
}

void SerialLocalConfigLoad(benchmark::State& state) {
    Link link;
    if (!link.access.Connect()) return state.SkipWithError("connect failed");
    const RegisterGroup& group = *FindRegisterGroup(kLocal6273);
    RegisterIo io(link.ctx);
    RegisterCopy copy;
    for (auto _ : state)
        if (!io.Load(group.loads, copy)) return state.SkipWithError("load failed");
}
BENCHMARK(SerialLocalConfigLoad)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same number of round trips of a register read's frame sizes, with no protocol stack.
void RawLocalConfigRoundTrips(benchmark::State& state) {
    RawPeer peer(iop::BuildReply("fff00000"));
    const size_t registers = RegistersLoaded(*FindRegisterGroup(kLocal6273));
    const std::string frame = iop::BuildFrame('i', "40000080");
    for (auto _ : state)
        for (size_t i = 0; i < registers; ++i) peer.RoundTrip(frame);
}
BENCHMARK(RawLocalConfigRoundTrips)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);  // the views are widgets
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
