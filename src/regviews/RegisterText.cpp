/*
 * Turns register values into the texts views show: offset labels, range sizes in grouped decimal,
 * and labels on one line.
 */
#include "regviews/RegisterText.h"


namespace {

constexpr int kLabelDigits = 2;
constexpr size_t kGroupDigits = 3;
constexpr size_t kTwoGroups = 6;

constexpr uint32_t kIoRangeBit = 0x1;
constexpr uint32_t kIoFlagBits = 0x3;
constexpr uint32_t kMemoryFlagBits = 0xF;
constexpr uint32_t kRomFlagBits = 0x3FF;
constexpr uint32_t kDirectMasterFlagBits = 0xFFFF;

}  // namespace

std::string OffsetLabelText(uint32_t offset) { return "(" + Hex(offset, kLabelDigits) + "h)"; }

// Clears the rule's extra flag bits, then bit 0 picks the I/O mask (two bits) or the memory mask
// (four bits), and the size is the two's complement: 0xFFFF0000 as a Range gives 0x10000, and
// 0xFFFFFF01, an I/O range, gives 0x100.
uint32_t RangeSize(uint32_t range, SizeRule rule) {
    uint32_t r = range;
    if (rule == SizeRule::RomRange) r &= ~kRomFlagBits;
    if (rule == SizeRule::DirectMasterRange) r &= ~kDirectMasterFlagBits;
    r &= (r & kIoRangeBit) ? ~kIoFlagBits : ~kMemoryFlagBits;
    return 0u - r;
}

// Commas go in from the right: 1048576 becomes 1,048,576, and 4294967295 becomes 4294,967,295.
std::string GroupedDecimal(uint32_t value) {
    std::string text = std::to_string(value);
    const size_t digits = text.size();
    if (digits > kTwoGroups) {
        text.insert(digits - kTwoGroups, ",");
        text.insert(text.size() - kGroupDigits, ",");
    } else if (digits > kGroupDigits) {
        text.insert(digits - kGroupDigits, ",");
    }
    return text;
}

std::string OneLineLabel(std::string_view label) {
    std::string line;
    bool inBreak = false;
    for (char c : label) {
        const bool lineBreak = c == '\n' || c == '\r';
        if (lineBreak && !inBreak) line += ' ';
        if (!lineBreak) line += c;
        inBreak = lineBreak;
    }
    return line;
}
