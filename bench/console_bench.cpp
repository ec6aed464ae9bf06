// Console throughput: a db over a large range on a simulated board, through
// the command engine into the console's grid, and raw AppendText of dump
// lines. scripts/bench-console compares the db figure with xxd.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/TarvikApp.h"
#include "console/ConsoleSession.h"
#include "sim/SimQivApi.h"

namespace {

class NoPacing : public Sleeper {
public:
    void SleepMs(unsigned) override {}
};

// A simulated 6271 with a console on it; s0 shows the board's 1 MB of RAM.
struct Board {
    Board() : app(std::make_unique<SimQivApi>(SimBus::ForChips(std::vector<ChipType>{Chip6271})), prompter) {
        app.Startup("/nonexistent/Tarvik.qiv");
        console = std::make_unique<ConsoleSession>(app.Context(), pacing, nullptr);
        console->RefreshVariables();
    }

    void Run(const std::string& line) {
        for (char key : line + "\r") {
            console->Engine().WaitUntilReadyForKey();
            console->KeyChar(key);
        }
        console->Engine().WaitUntilReadyForKey();
    }

    TextPrompter prompter{stderr, PromptAnswer::No};
    CTarvikApp app;
    NoPacing pacing;
    std::unique_ptr<ConsoleSession> console;
};

void DisplayMemory(benchmark::State& state) {
    Board board;
    const auto bytes = static_cast<uint32_t>(state.range(0));
    char line[40];
    std::snprintf(line, sizeof line, "db s0 l %X", bytes);
    for (auto _ : state) board.Run(line);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(DisplayMemory)->Arg(0x10000)->Arg(0x100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void AppendDumpLines(benchmark::State& state) {
    TextGrid grid(GridFlavour::Console);
    const std::string line =
        "14000000:  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP\r";
    for (auto _ : state) grid.Append(line);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(AppendDumpLines);

// As the dump writes it: one call per unit.
void AppendUnits(benchmark::State& state) {
    TextGrid grid(GridFlavour::Console);
    const std::string unit = "41 ";
    for (auto _ : state) grid.Append(unit);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * unit.size()));
}
BENCHMARK(AppendUnits);

}  // namespace

BENCHMARK_MAIN();
