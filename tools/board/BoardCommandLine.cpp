/*
 * Turns tarvik-board's arguments into a BoardCommandLine, or into an error text, and holds the
 * tool's usage text. Value-less flags set booleans, most of them in the MonitorOptions; every
 * other option takes the next argument as its value, read as text, as a decimal or hexadecimal
 * number by ParseNumber, or as an "N:K" pair by ParsePair. Parsing stops at the first error, and
 * an option given twice keeps its last value.
 */
#include "BoardCommandLine.h"

#include <charconv>

namespace {

// Accepts only when the whole text is a number that fits Number: in base 16 "1A" gives 26 and
// "0x1A" also gives 26, but "0X1A" fails; in base 10 "12a" fails because from_chars stops at 'a';
// "-1" fails for unsigned types, and a value too large for Number fails with result_out_of_range.
template <typename Number>
bool ParseNumber(const std::string& text, int base, Number& value) {
    const char* end = text.data() + text.size();
    const char* begin = text.data();
    if (base == 16 && text.starts_with("0x")) begin += 2;
    const auto [ptr, ec] = std::from_chars(begin, end, value, base);
    // begin != end also refuses a bare "0x", which leaves nothing to parse.
    return ec == std::errc() && ptr == end && begin != end;
}

// "N:K", two decimal numbers.
bool ParsePair(const std::string& text, unsigned& first, unsigned& second) {
    // Splits at the first colon: "3:2" gives 3 and 2, while "3:" and "1:2:3" fail because the
    // second part is empty or holds another colon.
    const size_t colon = text.find(':');
    return colon != std::string::npos && ParseNumber(text.substr(0, colon), 10, first) &&
           ParseNumber(text.substr(colon + 1), 10, second);
}

}  // namespace

BoardCommandLineResult ParseBoardCommandLine(const std::vector<std::string>& args) {
    BoardCommandLine options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help does not end parsing, so a later bad option is still reported; help only lifts the
        // --chip requirement below.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--garbage") {
            options.monitor.garbageReplies = true;
            continue;
        }
        if (arg == "--fail-eeprom") {
            options.monitor.failEeprom = true;
            continue;
        }
        if (arg == "--xmodem-no-start") {
            options.monitor.xmodem.neverStart = true;
            continue;
        }
        if (arg == "--xmodem-no-eot-ack") {
            options.monitor.xmodem.neverAckEot = true;
            continue;
        }
        if (arg == "--xmodem-can-together") {
            options.monitor.xmodem.canTogether = true;
            continue;
        }
        if (arg == "--xmodem-can-every-block") {
            options.monitor.xmodem.canEveryBlock = true;
            continue;
        }
        // Any argument that is not one of the flags above needs a value, so an unknown option
        // given last gets this combined message rather than the one at the end of the chain.
        if (i + 1 >= args.size()) return {std::nullopt, "unknown option or missing value: '" + arg + "'"};
        // The value is consumed before the option is known, so "--bogus 5" reports '--bogus' as
        // unknown and skips the 5.
        const std::string& value = args[++i];
        bool ok = true;
        if (arg == "--chip") {
            const auto chip = ChipFromSimName(value);
            // A chip is accepted only if its sim name is known and it has a resident monitor.
            ok = chip && HasResidentMonitor(*chip);
            if (ok) options.chip = *chip;
        } else if (arg == "--link") {
            options.link = value;
            ok = !value.empty();
        } else if (arg == "--sim-state") {
            options.monitor.stateDir = value;
            ok = !value.empty();
        } else if (arg == "--version-word") {
            ok = ParseNumber(value, 16, options.monitor.versionWord);
        } else if (arg == "--type-code") {
            uint16_t code = 0;
            // Parsing into a 16-bit value refuses anything above FFFF, whatever typeCode's own
            // type.
            ok = ParseNumber(value, 16, code);
            options.monitor.typeCode = code;
        } else if (arg == "--caps") {
            ok = ParseNumber(value, 16, options.monitor.capabilities);
        } else if (arg == "--drop-every") {
            ok = ParseNumber(value, 10, options.monitor.dropEvery);
        } else if (arg == "--delay") {
            ok = ParseNumber(value, 10, options.monitor.replyDelayMs);
        } else if (arg == "--reply") {
            // Any text, including empty, is accepted for --reply.
            options.monitor.replyText = value;
        } else if (arg == "--flood") {
            ok = ParseNumber(value, 10, options.monitor.floodBytes);
        } else if (arg == "--split") {
            ok = ParseNumber(value, 10, options.monitor.splitReplyMs);
        } else if (arg == "--xmodem-start-interval") {
            // Zero is refused as well as text that is not a number.
            ok = ParseNumber(value, 10, options.monitor.xmodemStartIntervalMs) && options.monitor.xmodemStartIntervalMs > 0;
        } else if (arg == "--xmodem-nak") {
            ok = ParsePair(value, options.monitor.xmodem.nakBlock, options.monitor.xmodem.nakTimes);
        } else if (arg == "--xmodem-can") {
            // The count of CANs may only be 1 or 2, matching the once or twice choice in the usage
            // text.
            ok = ParsePair(value, options.monitor.xmodem.canBlock, options.monitor.xmodem.canCount) &&
                 (options.monitor.xmodem.canCount == 1 || options.monitor.xmodem.canCount == 2);
        } else if (arg == "--xmodem-corrupt-ack") {
            ok = ParseNumber(value, 10, options.monitor.xmodem.corruptAckBlock);
        } else {
            return {std::nullopt, "unknown option '" + arg + "'"};
        }
        // Everything parsed so far is dropped and only the message comes back.
        if (!ok) return {std::nullopt, "bad value '" + value + "' for " + arg};
    }
    // Without --help, a command line that never names a chip is a usage error.
    if (!options.help && options.chip == ChipNone) return {std::nullopt, "--chip is required"};
    return {options, {}};
}

std::string BoardUsageText() {
    return "Usage: tarvik-board --chip CHIP [--link PATH] [OPTIONS]\n"
           "Serves an emulated board's resident monitor on a pseudo-terminal until\n"
           "interrupted; prints the terminal's device path.\n"
           "\n"
           "  --chip CHIP          6271, 6273 or q620\n"
           "  --link PATH          also make PATH a symbolic link to the device\n"
           "  --sim-state DIR      keep the board's EEPROM image and FLASH in DIR between runs\n"
           "  --version-word HEX   protocol version and capability word (default 3000000)\n"
           "  --type-code HEX      chip type code to report instead of the chip's own\n"
           "  --caps HEX           board capability flags (default 480)\n"
           "  --drop-every N       do not send every Nth reply\n"
           "  --delay MS           wait MS milliseconds before each reply\n"
           "  --split MS           send each reply's SOH, wait MS, then the rest\n"
           "  --flood N            send N bytes of text before each reply\n"
           "  --reply TEXT         answer every command with the reply TEXT\n"
           "  --garbage            send line noise instead of replies\n"
           "  --fail-eeprom        answer EEPROM commands with the failure reply\n"
           "  --xmodem-start-interval MS\n"
           "                       time between the NAKs that ask for a download (default 1000)\n"
           "  --xmodem-nak N:K     answer download block N (1 = first) with NAK K times\n"
           "  --xmodem-can N:C     answer download block N with CAN, once (C=1) or twice (C=2)\n"
           "  --xmodem-can-together\n"
           "                       send the two CANs of --xmodem-can N:2 in one write\n"
           "  --xmodem-can-every-block\n"
           "                       answer every download block with one CAN\n"
           "  --xmodem-corrupt-ack N\n"
           "                       answer download block N with a garbled ACK\n"
           "  --xmodem-no-start    never ask for a download to start\n"
           "  --xmodem-no-eot-ack  never acknowledge the end of a download\n"
           "  --help               show this text and exit\n";
}
