/*
 * Turns the fill dialog's typed fields into fill options, then gives the value for each unit in
 * the chosen mode. ReadFillOptions runs first and refuses the whole form on the first bad field. A
 * FillValues is then built from the accepted options and the unit width, and Next is called once
 * per unit in rising address order. FillValues keeps a reference to the options, so they must
 * outlive it.
 */
#include "memory/MemoryFill.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "access/BoardMemory.h"
#include "access/ParseHex.h"

namespace {

constexpr std::string_view kNoPattern = "Please enter at least one pattern value.";
constexpr std::string_view kPatternTooLong = "A pattern holds at most 32 values; please enter fewer.";
constexpr std::string_view kBlanks = " \t";

// The pieces of `text` between blanks, each hexadecimal; nullopt when one is not.
std::optional<std::vector<uint32_t>> ReadPattern(std::string_view text) {
    std::vector<uint32_t> values;
    // Each pass skips blanks to the next piece, which ends at the next blank or at the text's end
    // (npos clamped to size); "1  a\t2" gives three pieces.
    for (size_t start = text.find_first_not_of(kBlanks); start != std::string_view::npos;
         start = text.find_first_not_of(kBlanks, start)) {
        const size_t end = std::min(text.find_first_of(kBlanks, start), text.size());
        const auto value = ReadHexField(text.substr(start, end - start));
        if (!value) return std::nullopt;
        values.push_back(*value);
        start = end;
    }
    return values;
}

}  // namespace

FillReading ReadFillOptions(const FillFields& fields) {
    const auto start = ReadHexField(fields.start);
    const auto increment = ReadHexField(fields.increment);
    const auto size = ReadHexField(fields.size);
    // Any of the three numbers that cannot be read refuses the form with the shared non-hex
    // message, whatever the mode.
    if (!start || !increment || !size) return {std::nullopt, std::string(kNonHexMessage)};
    FillOptions options{fields.mode, *start, *increment, *size, {}};
    // The pattern text is read only in pattern mode; in the other modes it is ignored, even when
    // it does not parse.
    if (fields.mode == FillMode::Pattern) {
        auto pattern = ReadPattern(fields.pattern);
        if (!pattern) return {std::nullopt, std::string(kNonHexMessage)};
        // Text of blanks only yields no pieces, so it is refused here rather than as non-hex.
        if (pattern->empty()) return {std::nullopt, std::string(kNoPattern)};
        if (pattern->size() > kMaxPatternValues) return {std::nullopt, std::string(kPatternTooLong)};
        options.pattern = std::move(*pattern);
    }
    return {std::move(options), {}};
}

FillValues::FillValues(const FillOptions& options, int width)
    : m_options(options),
      m_mask(UnitMask(width)),
      m_running(options.start),
      m_random(static_cast<std::mt19937::result_type>(
          std::chrono::system_clock::now().time_since_epoch().count())) {}

uint32_t FillValues::Next() {
    uint32_t value = 0;
    switch (m_options.mode) {
    case FillMode::Random: {
        // Two 16-bit halves, so every width gets random bits.
        std::uniform_int_distribution<uint32_t> half(0, 0xFFFF);
        const uint32_t high = half(m_random);
        value = (high << 16) + half(m_random);
        break;
    }
    case FillMode::Sequential:
        // Start 0x10 with increment 4 gives 0x14, 0x18, 0x1C and so on, wrapping past 0xFFFFFFFF
        // as unsigned arithmetic does.
        m_running += m_options.increment;  // the first unit receives start + increment
        value = m_running;
        break;
    case FillMode::Pattern:
        // m_index counts every value given, so the pattern 1 2 3 repeats as 1, 2, 3, 1, 2 and so
        // on.
        value = m_options.pattern[m_index % m_options.pattern.size()];
        break;
    }
    ++m_index;
    return value & m_mask;
}
