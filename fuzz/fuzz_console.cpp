// Console lines from untrusted bytes. The first byte picks the simulated
// chip; the rest is typed text, cut at CR into lines. Every line is planned
// and its expressions evaluated, with the plan's and the expressions'
// invariants checked; then each command runs once against the simulator, and
// a line that starts memory entry gets the next line as its keys. Output is
// bounded: past a budget the running command is interrupted, as Ctrl-C
// would, so that "db 0 l ffffffff" ends.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzDevice.h"
#include "app/TarvikApp.h"
#include "console/CommandContext.h"
#include "console/CommandPlan.h"
#include "console/CommandTable.h"
#include "serial/IopFrames.h"
#include "sim/SimQivApi.h"

namespace {

constexpr size_t kMaxLines = 8;
constexpr size_t kOutputBudget = 64 * 1024;
constexpr size_t kMaxEntryKeys = 256;

void Require(bool condition) {
    if (!condition) std::abort();
}

class BudgetSink : public TextSink {
public:
    explicit BudgetSink(std::atomic<bool>& interrupted) : m_interrupted(interrupted) {}
    void AppendText(const char*, size_t length) override {
        m_written += length;
        if (m_written > kOutputBudget) m_interrupted = true;
    }
    void NewCommand() {
        m_written = 0;
        m_interrupted = false;
    }

private:
    std::atomic<bool>& m_interrupted;
    size_t m_written = 0;
};

void CheckPlans(std::string_view line, const std::vector<CommandPlan>& plans) {
    const std::string prepared = PrepareLine(line);
    Require(PrepareLine(prepared) == prepared);
    for (const CommandPlan& plan : plans) {
        Require(!plan.tokens.empty() && plan.tokens.size() <= kMaxTokens);
        for (const std::string& token : plan.tokens) {
            Require(!token.empty());
            Require(token.find_first_of(" ,\n;") == std::string::npos);
            Require(prepared.find(token) != std::string::npos);
        }
        Require(plan.isRepeatCommand == (plan.tokens[0] == "r"));
        Require(!plan.hasRepeatArguments || plan.isRepeatCommand);
        Require(plan.count == kNoCount || plan.repeat);
    }
}

void CheckExpression(const std::string& token, const ConsoleVariables& variables) {
    uint32_t value = 0;
    const bool ok = EvaluateExpression(token, variables, value);
    uint32_t again = ~value;
    Require(EvaluateExpression(token, variables, again) == ok);
    if (!ok) return;
    Require(again == value);
    const size_t plus = token.find('+');
    if (plus == std::string::npos) {
        uint32_t number = 0;
        if (value < UINT32_MAX && !variables.Lookup(token, number))
            Require(EvaluateExpression(iop::FormatHex(value), variables, number) && number == value);
        return;
    }
    // A sum of two terms does not depend on their order.
    const std::string swapped = token.substr(plus + 1) + "+" + token.substr(0, plus);
    uint32_t sum = 0;
    Require(EvaluateExpression(swapped, variables, sum) && sum == value);
}

std::FILE* Discard() {
    static std::FILE* const sink = std::fopen("/dev/null", "w");
    return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    constexpr ChipType kChips[] = {Chip6271, Chip6273, Chip6275, ChipQ620};
    const ChipType chip = kChips[data[0] % std::size(kChips)];
    std::vector<std::string> lines;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (size_t start = 0; start <= text.size() && lines.size() < kMaxLines;) {
        const size_t end = std::min(text.find('\r', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }

    TextPrompter prompter(Discard(), PromptAnswer::No);
    CTarvikApp app(std::make_unique<SimQivApi>(SimBus::ForChips(std::span(&chip, 1))), prompter,
                   std::make_unique<NoWait>());
    app.Startup("/nonexistent/Tarvik.qiv");
    DeviceContext& device = app.Context();

    std::atomic<bool> closing{false};
    std::atomic<bool> interrupted{false};
    BudgetSink out(interrupted);
    ConsoleVariables variables(device);
    ConsoleMemory memory(device, variables, out);
    EntryEditor entry(memory, out);
    CommandContext commands{device, variables, memory, entry, out, closing, interrupted, [] {}};
    memory.RefreshVariables();

    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<CommandPlan> plans = PlanLine(lines[i]);
        CheckPlans(lines[i], plans);
        for (const CommandPlan& plan : plans) {
            for (const std::string& token : plan.tokens) CheckExpression(token, variables);
            const CommandSpec* spec = FindCommand(plan.tokens[0]);
            if (!spec || !spec->handler || spec->kind == CommandKind::Quit) continue;
            out.NewCommand();
            spec->handler(commands, plan.tokens, spec->width);
            if (!entry.Active()) continue;
            // Entry takes the next line's keys, then Enter ends it.
            const std::string keys = i + 1 < lines.size() ? lines[++i] : std::string();
            for (size_t k = 0; k < std::min(keys.size(), kMaxEntryKeys) && entry.Active(); ++k) entry.Key(keys[k]);
            if (entry.Active()) entry.Key('\r');
            Require(!entry.Active());
        }
    }
    return 0;
}
