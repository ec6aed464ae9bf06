// eb/ew/el: write one unit, a list of units, or start interactive entry.

#include "console/CommandContext.h"
#include "console/MonitorCommands.h"

namespace {

constexpr std::string_view kParameterError = "Parameter error!";

bool IsSum(std::string_view token) { return token.find('+') != std::string_view::npos; }

}  // namespace

void EnterMemory(CommandContext& ctx, Tokens t, int width) {
    const size_t n = t.size();
    const auto unit = static_cast<uint32_t>(width);
    uint32_t address = 0;
    uint32_t increment = unit;
    if (n == 1) return ctx.Write(kParameterError);
    if (n >= 4 && t[2] != "inc") return ctx.Write(kParameterError);
    if (n == 4) {
        // eb A inc I: interactive with an increment; no sums here.
        if (IsSum(t[1]) || IsSum(t[3]) || !ctx.Evaluate(t[1], address) || !ctx.Evaluate(t[3], increment))
            return ctx.Write(kParameterError);
        return ctx.entry.Start(address, width, increment);
    }
    if (!ctx.Evaluate(t[1], address)) return ctx.Write(kParameterError);
    if (n == 2 || (n == 3 && t[2] == "inc")) return ctx.entry.Start(address, width, increment);

    // eb A V, or eb A inc I V1 V2 ...
    size_t firstValue = 2;
    if (n >= 5) {
        if (!ctx.Evaluate(t[3], increment)) return ctx.Write(kParameterError);
        firstValue = 4;
    }
    for (size_t i = firstValue; i < n; ++i) {
        uint32_t value = 0;
        if (!ctx.Evaluate(t[i], value)) return ctx.Write(kParameterError);
        if (!ctx.memory.WriteUnit(address, value, width)) return;
        address += increment;
    }
}
