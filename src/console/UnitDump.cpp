#include "console/UnitDump.h"

#include <string>

#include "access/HexFormat.h"
#include "console/CommandContext.h"

namespace {

constexpr uint32_t kLineBytes = 16;

char Printable(uint32_t byte) { return byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.'; }

void AddAscii(std::string& ascii, uint32_t value, int width, bool leastSignificantFirst) {
    for (int i = 0; i < width; ++i) {
        const int byteIndex = leastSignificantFirst ? i : width - 1 - i;
        ascii += Printable((value >> (8 * byteIndex)) & 0xFF);
    }
}

}  // namespace

void DumpUnits(const CommandContext& ctx, uint32_t start, uint32_t count, int width, const DumpSource& source) {
    const auto unit = static_cast<uint32_t>(width);
    std::string ascii;
    uint32_t address = start;
    uint64_t shown = 0;
    do {
        if (shown % kLineBytes == 0) {
            if (shown > 0) ctx.Write(" " + ascii + "\r");
            ascii.clear();
            ctx.Write(Hex(address, 8) + ":  ");
        }
        uint32_t value = 0;
        if (!source.read(address, value)) return;
        ctx.Write(Hex(value, 2 * width) + " ");
        AddAscii(ascii, value, width, source.asciiLeastSignificantFirst);
        address += unit;
        shown += unit;
        source.advanced(address);
    } while (shown < count && !ctx.GivingUp());
    const auto missingUnits = (kLineBytes - ascii.size()) / unit;
    ctx.Write(std::string(missingUnits * (2 * unit + 1), ' ') + " " + ascii + "\r");
}

uint32_t RangeCount(uint32_t start, uint32_t second, uint32_t whenZero) {
    if (second == 0) return whenZero;
    if (second > start) return second - start;
    if (second < start) return second;
    return 1;
}
