#include "console/UnitDump.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "access/HexFormat.h"
#include "console/CommandContext.h"

namespace {

constexpr uint32_t kLineBytes = 16;

char Printable(uint32_t byte) { return byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.'; }

// The text column of one line, filled a unit at a time.
class AsciiColumn {
public:
    void Add(uint32_t value, int width, bool leastSignificantFirst) {
        for (int i = 0; i < width; ++i) {
            const int byteIndex = leastSignificantFirst ? i : width - 1 - i;
            m_text[m_size++] = Printable((value >> (8 * byteIndex)) & 0xFF);
        }
    }
    void Clear() { m_size = 0; }
    size_t size() const { return m_size; }
    std::string_view Text() const { return {m_text.data(), m_size}; }

private:
    std::array<char, kLineBytes> m_text{};
    size_t m_size = 0;
};

}  // namespace

void DumpUnits(const CommandContext& ctx, uint32_t start, uint32_t count, int width, const DumpSource& source) {
    const auto unit = static_cast<uint32_t>(width);
    const uint32_t unitsPerLine = kLineBytes / unit;
    const uint64_t totalUnits = std::max<uint64_t>(1, (uint64_t{count} + unit - 1) / unit);
    std::array<uint32_t, kLineBytes> values{};
    std::string line;
    AsciiColumn ascii;
    uint32_t address = start;
    uint64_t shown = 0;
    // A line goes to the console in one piece, as its units would have.
    do {
        const auto units = static_cast<size_t>(std::min<uint64_t>(unitsPerLine, totalUnits - shown));
        const size_t read = source.readRun ? source.readRun(address, units, values.data()) : 0;
        line.clear();
        ascii.Clear();
        AppendHex(line, address, 8);
        line += ":  ";
        for (size_t i = 0; i < units; ++i) {
            if (i >= read) {
                // A unit read alone may fail and say so after what is shown.
                if (shown > 0) source.advanced(address);
                ctx.Write(line);
                line.clear();
                if (!source.read(address, values[i])) return;
            }
            AppendHex(line, values[i], 2 * width);
            line += ' ';
            ascii.Add(values[i], width, source.asciiLeastSignificantFirst);
            address += unit;
            ++shown;
        }
        source.advanced(address);
        // A short last line is padded so its ASCII column lines up.
        const auto missingUnits = (kLineBytes - ascii.size()) / unit;
        line.append(missingUnits * (2 * unit + 1), ' ');
        line += ' ';
        line += ascii.Text();
        line += '\r';
        ctx.Write(line);
    } while (shown < totalUnits && !ctx.GivingUp());
}

uint32_t RangeCount(uint32_t start, uint32_t second, uint32_t whenZero) {
    if (second == 0) return whenZero;
    if (second > start) return second - start;
    if (second < start) return second;
    return 1;
}
