#include "eeprom/EepromClock.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kDigits = 8;
constexpr uint32_t kNibble = 0xF;
constexpr uint32_t kDecimalBase = 10;
constexpr uint32_t kMaxKhz = 100000;  // 100 MHz, not included
constexpr double kKhzPerMhz = 1000.0;
constexpr float kKhzPerMhzSingle = 1000.0F;

// Clock cycles in one SDRAM refresh period of 15.625 us: K x 15625 / 10^6.
constexpr uint32_t kRefreshPeriodPs = 15625;
constexpr uint32_t kPsPerKhzCycle = 1000000;
constexpr uint32_t kIntervalShift = 12;
constexpr uint32_t kIntervalMask = 0x7FFu << kIntervalShift;  // bits 22 to 12
constexpr uint32_t kBelowTolerance = 100;
constexpr uint32_t kAboveTolerance = 30;

std::string Format(const char* format, auto... args) {
    char text[1024];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// The kHz of a decimal MHz text (digits and at most one point), truncated
// toward zero. Counted digit by digit: in binary floating point 12.345 x 1000
// is 12344.99..., so a shown value would not read back as itself.
uint32_t WholeKhz(std::string_view text) {
    constexpr int kDecimals = 3;
    uint32_t khz = 0;
    int decimals = -1;  // digits after the point so far; -1 before it
    for (const char c : text) {
        if (c == '.') {
            decimals = 0;
            continue;
        }
        if (decimals >= kDecimals) break;
        khz = khz * kDecimalBase + static_cast<uint32_t>(c - '0');
        if (decimals >= 0) ++decimals;
    }
    for (int d = std::max(decimals, 0); d < kDecimals; ++d) khz *= kDecimalBase;
    return khz;
}

}  // namespace

const std::string_view kClockFileMessage =
    "ERROR: The EEPROM file does not contain a valid\nvalue for the Q620 Clock Frequency.  The default\n"
    "of 66.666 MHz will be used.  Please verify if this\nvalue is correct.";

const std::string_view kClockHelpText =
    "NOTE:\n      This value must be the exact frequency of the external system clock of the Q620.\n"
    "      It is used by the local code to calculate the serial port baud rate.\n"
    "      The number should be in the range between 0 and 100 MHz (0.001 to 99.999).\n\n"
    "      For example:\n          60        =  60.000 MHz\n          40.03   =  40.030 MHz\n"
    "          66.666 =  66.666 MHz\n";

uint32_t DecodeClockKhz(uint32_t word) {
    uint32_t khz = 0;
    for (int i = kDigits - 1; i >= 0; --i) {
        const uint32_t digit = (word >> (4 * i)) & kNibble;
        if (digit >= kDecimalBase) return 0;
        khz = khz * kDecimalBase + digit;
    }
    return khz;
}

uint32_t EncodeClockKhz(uint32_t khz) {
    uint32_t word = 0;
    for (int i = 0; i < kDigits; ++i, khz /= kDecimalBase) word |= (khz % kDecimalBase) << (4 * i);
    return word;
}

bool ClockInRange(uint32_t khz) { return khz >= 1 && khz < kMaxKhz; }

std::string ClockText(uint32_t khz) { return Format("%2.3f", khz / kKhzPerMhz); }

std::optional<std::string> ClockWordComplaint(uint32_t word) {
    if (ClockInRange(DecodeClockKhz(word))) return std::nullopt;
    return Format("ERROR: The EEPROM value for the Q620 Clock Frequency\nis invalid (0x%x).  The default of 66.666 MHz will be\n"
                  "used instead.  Please verify the value.",
                  word);
}

ClockEntry ReadClockEntry(std::string_view text) {
    bool point = false;
    bool plain = !text.empty();
    for (const char c : text) {
        if (c == '.' && !point)
            point = true;
        else if (c < '0' || c > '9')
            plain = false;
    }
    if (!plain)
        return {0, "ERROR: You entered an invalid value for Q620 Clock Frequency, please check your value!\n"};
    const double mhz = std::strtod(std::string(text).c_str(), nullptr);
    // The range is judged in single precision, as the board's tools do; the
    // stored value is the double-precision kHz truncated toward zero.
    const float checked = static_cast<float>(mhz) * kKhzPerMhzSingle;
    if (!(checked >= 1.0F && checked < static_cast<float>(kMaxKhz)))
        return {0, "ERROR: The Q620 Clock Frequency is invalid. The value\nmust be between 0 and 100 MHz (0.001 to 99.999)."};
    return {WholeKhz(text), {}};
}

std::optional<std::string> RefreshIntervalNote(uint32_t khz, uint32_t refreshWord) {
    const uint32_t cycles = khz * kRefreshPeriodPs / kPsPerKhzCycle;
    const uint32_t current = (refreshWord & kIntervalMask) >> kIntervalShift;
    const uint32_t recommended = (refreshWord & ~kIntervalMask) | ((cycles << kIntervalShift) & kIntervalMask);
    // Unsigned on purpose: below 100 cycles the lower bound wraps and the note always shows.
    if (cycles - kBelowTolerance < current && current < cycles + kAboveTolerance) return std::nullopt;
    return Format("NOTE: \n      The Refresh Interval is calculated as follows:\n\n"
                  "                Refresh Interval = Refresh rate * Clock Frequency\n\n"
                  "      If using SDRAM with a refresh rate of 15.625 us, the interval between\n"
                  "      Refresh cycles is calculated as:\n\n                %d = 15.625 us * %2.3f MHz\n\n"
                  "      As a result, the value of 0x%08X is recommended at EEPROM offset 0xB4.\n"
                  "      Please verify the Refresh rate of your SDRAM.",
                  static_cast<int>(cycles), khz / kKhzPerMhz, recommended);
}
