#pragma once
// The Q620 keeps its board's external clock in its EEPROM's last long word
// as eight packed BCD digits of kHz (66.666 MHz is 0x00066666); the local
// code derives the serial baud rate from it. Here: decoding, the range the
// utility accepts, the MHz text, encoding what the user typed, and the SDRAM
// refresh-interval advice that follows from the clock.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr uint32_t kDefaultClockKhz = 66666;
constexpr uint32_t kDefaultClockWord = 0x00066666;
// The long word whose bits 22 to 12 set the SDRAM refresh interval.
constexpr uint16_t kRefreshIntervalOffset = 0xB4;

// The kHz the word holds; 0 when a nibble is not a decimal digit.
uint32_t DecodeClockKhz(uint32_t word);
// The word for `khz`; only its eight lowest decimal digits count.
uint32_t EncodeClockKhz(uint32_t khz);
// 1 kHz up to, not including, 100 MHz.
bool ClockInRange(uint32_t khz);
// "66.666": MHz with three decimals.
std::string ClockText(uint32_t khz);

// The complaint about a word read from a board or file that is out of
// range, naming the raw word; nothing when it is usable.
std::optional<std::string> ClockWordComplaint(uint32_t word);

// What the user typed in MHz: the kHz it stands for, or the message that
// refuses it (not a plain decimal number, or out of range).
struct ClockEntry {
    uint32_t khz = 0;
    std::string error;  // empty when accepted
};
ClockEntry ReadClockEntry(std::string_view mhzText);

// The note advising a refresh interval for the clock when the one in
// `refreshWord` (the long word at B4h) lies too far from it; nothing when it fits.
std::optional<std::string> RefreshIntervalNote(uint32_t khz, uint32_t refreshWord);

extern const std::string_view kClockFileMessage;   // a 0x100-byte file without the clock
extern const std::string_view kClockHelpText;      // "&More >>"
