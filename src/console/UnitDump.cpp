#include "console/UnitDump.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "access/HexFormat.h"
#include "console/CommandContext.h"

namespace {

constexpr uint32_t kLineBytes = 16;
constexpr int kAddressDigits = 8;
constexpr std::string_view kAfterAddress = ":  ";
// Address, units with a blank after each, the blank before the text column,
// the text column and the carriage return that ends the line.
constexpr size_t kLongestLine = kAddressDigits + kAfterAddress.size() + 3 * kLineBytes + 1 + kLineBytes + 1;
// Whole lines are handed to the console in batches of about this size, so
// that a long dump takes the console's lock once per batch, not per line.
constexpr size_t kBatchBytes = 4096;

// What the text column shows for each byte value.
constexpr std::array<char, 256> kPrintable = [] {
    std::array<char, 256> shown{};
    for (size_t byte = 0; byte < shown.size(); ++byte) shown[byte] = byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.';
    return shown;
}();

// One line of the dump in units of `kWidth` bytes, built in place: the
// hexadecimal part as it grows (it may be shown in pieces when a unit has to
// be read alone) and the text column, added at the end. The width is a
// constant so that each unit's digits and characters unroll.
template <int kWidth>
class DumpLine {
public:
    static constexpr auto kUnit = static_cast<size_t>(kWidth);

    explicit DumpLine(bool leastSignificantFirst) : m_leastSignificantFirst(leastSignificantFirst) {}

    void Start(uint32_t address) {
        m_end = WriteHexDigits(m_text.data(), address, kAddressDigits);
        m_end = std::copy(kAfterAddress.begin(), kAfterAddress.end(), m_end);
        m_asciiSize = 0;
    }
    // Works on local copies of the positions: the characters it stores
    // could otherwise alias them and force a reload after every one.
    void Add(const uint32_t* values, size_t count) {
        char* out = m_end;
        char* ascii = m_ascii.data() + m_asciiSize;
        for (size_t unit = 0; unit < count; ++unit) {
            const uint32_t value = values[unit];
            out = WriteHexDigits(out, value, 2 * kWidth);
            *out++ = ' ';
            for (int i = 0; i < kWidth; ++i) {
                const int byteIndex = m_leastSignificantFirst ? i : kWidth - 1 - i;
                *ascii++ = kPrintable[(value >> (8 * byteIndex)) & 0xFF];
            }
        }
        m_end = out;
        m_asciiSize = static_cast<size_t>(ascii - m_ascii.data());
    }
    // The text so far, handed out before a unit is read alone; what follows
    // continues the same line.
    std::string_view TakeShown() {
        const std::string_view shown = Text();
        m_end = m_text.data();
        return shown;
    }
    // Ends the line; a short last line is padded so its text column lines up.
    std::string_view Finish() {
        if (m_asciiSize < kLineBytes) {
            const size_t missingUnits = (kLineBytes - m_asciiSize) / kUnit;
            m_end = std::fill_n(m_end, missingUnits * (2 * kUnit + 1), ' ');
        }
        *m_end++ = ' ';
        // The buffer always has room for a whole column here, so a copy of
        // fixed size (without a call) stands in; only the line's own part counts.
        std::copy_n(m_ascii.data(), kLineBytes, m_end);
        m_end += m_asciiSize;
        *m_end++ = '\r';
        return Text();
    }

private:
    std::string_view Text() const { return {m_text.data(), static_cast<size_t>(m_end - m_text.data())}; }

    const bool m_leastSignificantFirst;
    std::array<char, kLongestLine> m_text{};
    char* m_end = m_text.data();
    std::array<char, kLineBytes> m_ascii{};
    size_t m_asciiSize = 0;
};

template <int kWidth>
void DumpUnitsOf(const CommandContext& ctx, uint32_t start, uint32_t count, const DumpSource& source) {
    constexpr auto unit = static_cast<uint32_t>(kWidth);
    constexpr uint32_t unitsPerLine = kLineBytes / unit;
    const uint64_t totalUnits = std::max<uint64_t>(1, (uint64_t{count} + unit - 1) / unit);
    std::array<uint32_t, kLineBytes> values{};
    DumpLine<kWidth> line(source.asciiLeastSignificantFirst);
    std::string batch;
    batch.reserve(kBatchBytes + kLongestLine);
    // What is batched reaches the console before anything else can.
    const auto flush = [&] {
        if (batch.empty()) return;
        ctx.Write(batch);
        batch.clear();
    };
    uint32_t address = start;
    uint64_t shown = 0;
    do {
        const auto units = static_cast<size_t>(std::min<uint64_t>(unitsPerLine, totalUnits - shown));
        const size_t read = source.readRun ? source.readRun(address, units, values.data()) : 0;
        line.Start(address);
        line.Add(values.data(), read);
        address += static_cast<uint32_t>(read) * unit;
        shown += read;
        // Units the run did not reach are read alone; one may fail and say
        // so after what is shown.
        for (size_t i = read; i < units; ++i) {
            if (shown > 0) source.advanced(address);
            batch += line.TakeShown();
            flush();
            if (!source.read(address, values[i])) return;
            line.Add(&values[i], 1);
            address += unit;
            ++shown;
        }
        source.advanced(address);
        batch += line.Finish();
        if (batch.size() >= kBatchBytes) flush();
    } while (shown < totalUnits && !ctx.GivingUp());
    flush();
}

}  // namespace

void DumpUnits(const CommandContext& ctx, uint32_t start, uint32_t count, int width, const DumpSource& source) {
    switch (width) {
        case 1: return DumpUnitsOf<1>(ctx, start, count, source);
        case 2: return DumpUnitsOf<2>(ctx, start, count, source);
        default: return DumpUnitsOf<4>(ctx, start, count, source);
    }
}

uint32_t RangeCount(uint32_t start, uint32_t second, uint32_t whenZero) {
    if (second == 0) return whenZero;
    if (second > start) return second - start;
    if (second < start) return second;
    return 1;
}
