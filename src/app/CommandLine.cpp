/*
 * Turns the argument list into a CommandLine or an error text. A single pass over args sets fields
 * and notes which download, flash and reset options appeared, and a second phase checks the
 * combinations that exclude or need each other. Options with a separate value move the shared
 * index past it, both in the loop and inside helpers such as OptionValue. The first problem found
 * ends parsing with nullopt and its message, and nothing is printed here. UsageText gives the
 * matching help text.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <sstream>

namespace {

// Splits the list on commas and resolves each item with ChipFromSimName. An empty list yields no
// item and so the at-least-one error. A trailing comma adds no item, so "6271," yields just the
// 6271.
std::optional<std::vector<ChipType>> ParseChipList(const std::string& list, std::string& error) {
    std::vector<ChipType> chips;
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        const auto chip = ChipFromSimName(item);
        if (!chip) {
            error = "unknown chip '" + item + "' (choose from 6271, 6273, q620, 6275)";
            return std::nullopt;
        }
        chips.push_back(*chip);
    }
    if (chips.empty()) {
        error = "--simulate= needs at least one chip";
        return std::nullopt;
    }
    return chips;
}

// A decimal view number from 1 to 99; 0 for anything else.
int ParseViewNumber(const std::string& text) {
    // Takes at most two digits, so "12" gives 12 and "100" gives 0. "0" and "00" also give 0,
    // which the caller rejects as no view number.
    constexpr size_t kMaxDigits = 2;
    if (text.empty() || text.size() > kMaxDigits) return 0;
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

// The whole text must be the number: "250" parses, while "250ms" and "-5" do not.
bool ParseMilliseconds(const std::string& text, unsigned& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::optional<ImageFormat> ImageTypeNamed(const std::string& name) {
    if (name == "coff") return ImageCoff;
    if (name == "elf") return ImageElf;
    if (name == "srec") return ImageSrec;
    if (name == "binary") return ImageBinary;
    return std::nullopt;
}

// The download options, or the reason they do not make a download.
std::string ParseDownloadOption(const std::string& arg, const std::string& value, DownloadRequestOptions& download) {
    if (arg == "--download") {
        download.file = value;
        return value.empty() ? "--download needs a file" : "";
    }
    if (arg == "--to") {
        if (value != "ram" && value != "flash") return "--to takes ram or flash, not '" + value + "'";
        download.toFlash = value == "flash";
        return "";
    }
    if (arg == "--type") {
        const auto type = ImageTypeNamed(value);
        if (!type) return "--type takes coff, elf, srec or binary, not '" + value + "'";
        download.type = *type;
        return "";
    }
    if (arg == "--address") download.address = value;
    if (arg == "--entry") download.entry = value;
    return "";
}

// Each of these takes its value only as the next argument, so "--to=flash" does not match here and
// ends as an unknown option.
bool IsDownloadOption(const std::string& arg) {
    return arg == "--download" || arg == "--to" || arg == "--type" || arg == "--address" || arg == "--entry";
}

// The value of `name` given as "name VALUE" or "name=VALUE" at args[i]
// (stepping over a separate value); nothing when args[i] is another option,
// or with `error` set when the value is missing.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, size_t& i, const std::string& name,
                                       std::string& error) {
    // For an argument that is not name, it returns nothing and leaves error empty, so the caller's
    // chain of else-ifs goes on. A missing value, as in a final "--sim-state" or in
    // "--sim-state=", sets error instead, and the chain's !error.empty() branch reports it.
    const std::string& arg = args[i];
    std::string value;
    if (arg == name) {
        // i moves past the value only when one exists.
        if (i + 1 < args.size()) value = args[++i];
    } else if (arg.starts_with(name + "=")) {
        value = arg.substr(name.size() + 1);
    } else {
        return std::nullopt;
    }
    if (value.empty()) {
        error = name + " needs a " + (name == "--sim-state" ? "folder" : "file");
        return std::nullopt;
    }
    return value;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    // All four chips unless --simulate= gives a list; a later list replaces an earlier one.
    options.simulatedChips = {Chip6271, Chip6273, ChipQ620, Chip6275};
    // Lets a repeated answer through while a contrary one fails: "--yes --yes" is accepted, "--yes
    // --no" is not.
    bool answered = false;
    DownloadRequestOptions download;
    bool downloadGiven = false, targetGiven = false, typeGiven = false, flashSwitches = false, resetGiven = false;
    ReadFlashOptions readFlash;
    bool readFlashGiven = false, offsetGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string error;
        if (arg == "--simulate") {
            options.simulate = true;
        } else if (arg.starts_with("--simulate=")) {
            options.simulate = true;
            // 11 is the length of "--simulate=".
            auto chips = ParseChipList(arg.substr(11), error);
            if (!chips) return {std::nullopt, error};
            options.simulatedChips = *chips;
        } else if (arg == "--list") {
            options.list = true;
        } else if (arg == "--registers") {
            options.registers = true;
        } else if (arg.starts_with("--registers=")) {
            options.registers = true;
            // 12 is the length of "--registers=".
            options.registersView = ParseViewNumber(arg.substr(12));
            if (options.registersView == 0) return {std::nullopt, "--registers= needs a view number"};
        } else if (arg == "--bits") {
            options.registerBits = true;
        } else if (arg == "--console") {
            options.console = true;
        } else if (arg == "--yes" || arg == "--no") {
            if (answered && options.answerYes != (arg == "--yes")) return {std::nullopt, "--yes and --no exclude each other"};
            options.answerYes = arg == "--yes";
            answered = true;
        } else if (arg == "--serial" || arg.starts_with("--serial=")) {
            if (arg == "--serial") {
                if (i + 1 >= args.size()) return {std::nullopt, "--serial needs a device path"};
                options.serialDevice = args[++i];
            } else {
                // 9 is the length of "--serial=".
                options.serialDevice = arg.substr(9);
            }
            if (options.serialDevice.empty()) return {std::nullopt, "--serial needs a device path"};
        } else if (IsDownloadOption(arg)) {
            // The next argument is taken as the value whatever it is, and i steps past it.
            if (i + 1 >= args.size()) return {std::nullopt, arg + " needs a value"};
            const std::string& value = args[++i];
            error = ParseDownloadOption(arg, value, download);
            if (!error.empty()) return {std::nullopt, error};
            // Repeats overwrite the value; these flags only record that each option appeared, for
            // the checks after the loop.
            downloadGiven |= arg == "--download";
            targetGiven |= arg == "--to";
            typeGiven |= arg == "--type";
        } else if (arg == "--reset-iop" || arg == "--no-reset-iop" || arg == "--no-verify") {
            // --reset-iop is the default; scripts written before that still give it.
            if (arg == "--no-verify") {
                download.verify = false;
            } else {
                const bool reset = arg == "--reset-iop";
                if (resetGiven && download.resetIop != reset)
                    return {std::nullopt, "--reset-iop and --no-reset-iop exclude each other"};
                download.resetIop = reset;
                resetGiven = true;
            }
            // Any of the three switches marks the run as needing a download to FLASH, which is
            // checked after the loop.
            flashSwitches = true;
        } else if (arg == "--read-flash" || arg == "--offset") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return {std::nullopt, arg + " needs a value"};
            if (arg == "--read-flash") {
                readFlash.file = args[++i];
                readFlashGiven = true;
            } else {
                readFlash.offset = args[++i];
                offsetGiven = true;
            }
        } else if (arg == "--sim-iop-delay") {
            unsigned delay = 0;
            // i advances only once the number has parsed.
            if (i + 1 >= args.size() || !ParseMilliseconds(args[i + 1], delay))
                return {std::nullopt, "--sim-iop-delay needs a number of milliseconds"};
            ++i;
            options.simIopDelayMs = delay;
        } else if (const auto stateDir = OptionValue(args, i, "--sim-state", error)) {
            options.simStateDir = *stateDir;
        } else if (const auto readFile = OptionValue(args, i, "--eeprom-read", error)) {
            options.eepromReadFile = *readFile;
        } else if (const auto writeFile = OptionValue(args, i, "--eeprom-write", error)) {
            options.eepromWriteFile = *writeFile;
        } else if (!error.empty()) {
            return {std::nullopt, error};
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else {
            return {std::nullopt, "unknown option '" + arg + "'"};
        }
    }
    const bool eepromRead = !options.eepromReadFile.empty();
    const bool eepromWrite = !options.eepromWriteFile.empty();
    // The bools add up as integers to the number of modes chosen, so --list together with
    // --console gives 2 and fails.
    if (options.list + options.console + options.registers + eepromRead + eepromWrite > 1)
        return {std::nullopt, "--list, --console, --registers, --eeprom-read and --eeprom-write exclude each other"};
    if (!options.simStateDir.empty() && !options.simulate) return {std::nullopt, "--sim-state needs --simulate"};
    if (options.registerBits && !options.registers) return {std::nullopt, "--bits needs --registers"};
    // So --no-verify together with --to ram fails here.
    if (flashSwitches && !(downloadGiven && download.toFlash))
        return {std::nullopt, "--reset-iop, --no-reset-iop and --no-verify go with --download ... --to flash"};
    if (readFlashGiven) {
        if (downloadGiven || options.list || options.console || options.registers || eepromRead || eepromWrite)
            return {std::nullopt, "--read-flash excludes --download, --list, --console, --registers and the EEPROM options"};
        options.readFlash = readFlash;
    } else if (offsetGiven) {
        return {std::nullopt, "--offset goes with --read-flash"};
    }
    if (downloadGiven) {
        if (!targetGiven || !typeGiven) return {std::nullopt, "--download needs --to and --type"};
        if (options.list || options.console || options.registers || eepromRead || eepromWrite)
            return {std::nullopt, "--download excludes --list, --console, --registers and the EEPROM options"};
        options.download = download;
    } else if (targetGiven || typeGiven || download.address || download.entry) {
        return {std::nullopt, "--to, --type, --address and --entry go with --download"};
    }
    // Success carries the options and an empty error.
    return {options, {}};
}

std::string UsageText(const std::string& program) {
    // program goes into the first line; the rest is fixed text.
    return "Usage: " + program +
           " [OPTIONS]\n"
           "Monitor for boards built on the Qiv 6271, 6273, 6275 and Q620 chips.\n"
           "\n"
           "  --simulate[=LIST]  use the built-in board simulator instead of the PCI bus;\n"
           "                     LIST is a comma-separated list of chips (6271, 6273,\n"
           "                     q620, 6275), all four by default\n"
           "  --list             print one line per device found and exit\n"
           "  --console          run the console on standard input and output, no windows\n"
           "  --registers[=N]    print the register views of the device's chip (or view\n"
           "                     number N only) and exit\n"
           "  --bits             with --registers, follow each register that has a detail\n"
           "                     dialog by the fields of that dialog\n"
           "  --sim-state DIR    keep the simulated boards' EEPROM and FLASH in DIR between\n"
           "                     runs (created when missing)\n"
           "  --eeprom-read FILE read the device's EEPROM into FILE and exit\n"
           "  --eeprom-write FILE\n"
           "                     write FILE to the device's EEPROM, read it back to\n"
           "                     verify, and exit\n"
           "  --yes, --no        answer to questions in the console or while programming\n"
           "                     the EEPROM (default --no)\n"
           "  --serial DEVICE    use DEVICE (a tty) for the serial link\n"
           "  --download FILE    download FILE to the board and exit, no windows; with\n"
           "    --to ram|flash              the target\n"
           "    --type coff|elf|srec|binary the image type\n"
           "    --address HEX               load address (RAM) or offset (FLASH), where needed\n"
           "    --entry HEX                 entry point of a binary image for RAM\n"
           "    --no-reset-iop              leave the IOP running while the host programs\n"
           "                                its FLASH (by default it is held in reset and\n"
           "                                restarted afterwards; --reset-iop says so)\n"
           "    --no-verify                 do not read programmed FLASH back to compare\n"
           "                     --yes answers the FLASH warning; Ctrl-C cancels\n"
           "  --read-flash FILE  read the board's FLASH into FILE and exit, no windows; with\n"
           "    --offset HEX                where in the FLASH to start (default 0)\n"
           "  --sim-iop-delay MS the simulated IOP reports ready for a PCI download MS\n"
           "                     milliseconds after its reset (default 400)\n"
           "  --help             show this text and exit\n"
           "  --version          show the version and exit\n";
}
