// db/dw/dl show memory, ib/iw/il show I/O ports, in the same layout.

#include "console/CommandContext.h"
#include "console/MonitorCommands.h"
#include "console/UnitDump.h"

namespace {

constexpr uint32_t kDefaultDisplayBytes = 0x80;
constexpr std::string_view kUnknown = "???";

struct Range {
    uint32_t start = 0;
    uint32_t count = 0;
};

// The forms both displays take: none (continue at `current`), A, A B, A l N;
// displays also take A + B, A + B N and A + B l N.
bool ParseRange(CommandContext& ctx, Tokens t, uint32_t current, uint32_t defaultCount, bool sums, Range& range) {
    const size_t n = t.size();
    range.count = defaultCount;
    if (n == 1) {
        range.start = current;
        return true;
    }
    if (!ctx.Evaluate(t[1], range.start)) return false;
    uint32_t second = 0;
    if (n == 3) {
        if (!ctx.Evaluate(t[2], second)) return false;
        range.count = RangeCount(range.start, second, defaultCount);
    } else if (n >= 4 && t[2] == "l") {
        return ctx.Evaluate(t[3], range.count);
    } else if (sums && n >= 4 && t[2] == "+") {
        if (!ctx.Evaluate(t[3], second)) return false;
        range.start += second;
        if (n == 5) return ctx.Evaluate(t[4], range.count);
        if (n >= 6 && t[4] == "l") return ctx.Evaluate(t[5], range.count);
    }
    return true;
}

}  // namespace

void DisplayMemory(CommandContext& ctx, Tokens tokens, int width) {
    Range range;
    if (!ParseRange(ctx, tokens, ctx.memory.CurrentAddress(), kDefaultDisplayBytes, true, range))
        return ctx.Write(kUnknown);
    const DumpSource memory{
        [&](uint32_t address, size_t count, uint32_t* values) { return ctx.memory.ReadUnits(address, width, count, values); },
        [&](uint32_t address, uint32_t& value) { return ctx.memory.ReadUnit(address, value, width); },
        [&](uint32_t next) { ctx.memory.SetCurrentAddress(next); },
        false,
    };
    DumpUnits(ctx, range.start, range.count, width, memory);
}

void InputPorts(CommandContext& ctx, Tokens tokens, int width) {
    if (ctx.SerialMode()) return ctx.Write("IO Read is not supported in serial mode!");
    if (tokens.size() >= 5) return;
    Range range;
    if (!ParseRange(ctx, tokens, ctx.memory.CurrentPort(), static_cast<uint32_t>(width), false, range))
        return ctx.Write(kUnknown);
    const DumpSource ports{
        {},
        [&](uint32_t port, uint32_t& value) {
            // A port read has no failure the console could show.
            value = ctx.device.Api().QivIoPortRead(ctx.device.m_hDevice, port, PortWidthCode(width), nullptr) &
                    UnitMask(width);
            return true;
        },
        [&](uint32_t next) { ctx.memory.SetCurrentPort(next); },
        true,
    };
    DumpUnits(ctx, range.start, range.count, width, ports);
}
