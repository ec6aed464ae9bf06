#pragma once
// The IOP serial protocol's wire format, shared by the host side and the
// board emulator: command frames "~p" + command + argument + CR, reply
// frames SOH + text + CR, and numbers as lowercase hexadecimal text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace iop {

constexpr char kSoh = 0x01;
constexpr char kCr = 0x0D;
constexpr std::string_view kFramePrefix = "~p";

// Command characters.
constexpr char kIdentify = '@';
constexpr char kReset = '!';
constexpr char kEepromRead = 'k';   // serial EEPROM into the board's EEPROM buffer
constexpr char kEepromWrite = 'K';  // the board's EEPROM buffer into the serial EEPROM
constexpr char kCpuRead = 'z';
constexpr char kCpuWrite = 'Z';
// Reply text of "k" and "K" that means the board failed.
constexpr std::string_view kFailureReply = "@";

// Memory read and write commands by unit width in bytes (1, 2, 4 or 8);
// nothing for any other width.
std::optional<char> ReadCommandFor(int width);
std::optional<char> WriteCommandFor(int width);
// The unit width a memory command moves, 0 for any other character.
int WidthOfCommand(char command);
bool IsWriteCommand(char command);

std::string BuildFrame(char command, std::string_view argument);
std::string BuildReply(std::string_view text);

// "%x": lowercase, no leading zeros, no prefix.
std::string FormatHex(uint64_t value);
// A 64-bit address as its halves: "%x" of the low half when the high half
// is 0, else "%x%08x".
std::string FormatAddress(uint32_t low, uint32_t high);
// Reads a number the way an unsigned base-16 string-to-number conversion
// does: leading blanks and an optional "0x" are skipped, reading stops at
// the first character that is not a hex digit, no digits give 0. Values
// beyond 64 bits saturate.
uint64_t ParseNumber(std::string_view text);
// A reply text that is a number and nothing else: hex digits (an optional
// "0x" first) with nothing but blanks around them and at most 64 bits.
// Nothing for empty text, noise or anything after the digits, so that a
// value is never made up from a reply that did not carry one.
std::optional<uint64_t> ParseReplyNumber(std::string_view text);

}  // namespace iop
