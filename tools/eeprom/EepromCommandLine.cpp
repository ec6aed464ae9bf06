/*
 * Parses tarvik-eeprom's arguments and picks its usage text. Options may appear anywhere; the
 * first bare word must be the command, show or set, and later words are operands, the first being
 * the image file and the rest OFFSET=VALUE changes for set, kept as text and not checked as
 * numbers here. A usage error comes back as a message with no options, and help returns before any
 * other check.
 */
#include "EepromCommandLine.h"

namespace {

constexpr const char* kShowUsage =
    "Usage: tarvik-eeprom show --chip CHIP FILE\n"
    "Prints one line per field of CHIP's EEPROM image in FILE: EEPROM offset,\n"
    "register it loads, label and value, separated by tabs.\n"
    "\n"
    "  --chip CHIP  6271, 6273, q620 or 6275\n"
    "  --help       show this text and exit\n";

constexpr const char* kSetUsage =
    "Usage: tarvik-eeprom set --chip CHIP [--force] FILE OFFSET=VALUE...\n"
    "Changes the fields at the given EEPROM offsets (hexadecimal) of CHIP's\n"
    "image in FILE and replaces the file whole. VALUE is hexadecimal and must fit\n"
    "the field; the Q620's clock (offset 100) takes MHz, such as 66.666. Nothing\n"
    "is written when any change is refused, when FILE is read-only, or when its\n"
    "size is not CHIP's image size (another chip's image) unless --force is given.\n"
    "\n"
    "  --chip CHIP  6271, 6273, q620 or 6275\n"
    "  --force      rewrite a file of another size as CHIP's image\n"
    "  --help       show this text and exit\n";

// The exit statuses are only stated in this text; nothing in this file returns them.
constexpr const char* kUsage =
    "Usage: tarvik-eeprom show --chip CHIP FILE\n"
    "       tarvik-eeprom set --chip CHIP FILE OFFSET=VALUE...\n"
    "Shows and changes EEPROM image files of the Qiv 6271, 6273, 6275 and Q620.\n"
    "\n"
    "  show         print the image's fields\n"
    "  set          change fields and write the file\n"
    "  --chip CHIP  6271, 6273, q620 or 6275\n"
    "  --force      set: rewrite a file whose size is not CHIP's image size\n"
    "  --help, -h   show this text (or a command's) and exit\n"
    "\n"
    "Exit status: 0 done, 1 a file or value refused, 2 a mistake on the command line.\n";

}  // namespace

EepromCommandLineResult ParseEepromCommandLine(const std::vector<std::string>& args) {
    EepromCommandLine options;
    std::optional<EepromCommand> command;
    std::vector<std::string> operands;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            // helpCommand records the command seen so far, so "set --help" asks for set's usage
            // while "--help set" gets the general text.
            options.helpCommand = command;
        } else if (arg == "--chip" || arg.starts_with("--chip=")) {
            std::string name;
            if (arg == "--chip") {
                if (i + 1 >= args.size()) return {std::nullopt, "--chip needs a chip"};
                name = args[++i];
            } else {
                // Seven characters skip "--chip=", so "--chip=q620" gives "q620"; a later --chip
                // replaces an earlier one.
                name = arg.substr(7);
            }
            const auto chip = ChipFromSimName(name);
            if (!chip) return {std::nullopt, "unknown chip '" + name + "' (choose from 6271, 6273, q620, 6275)"};
            options.chip = *chip;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg.starts_with("-") && arg != "-") {
            return {std::nullopt, "unknown option '" + arg + "'"};
        } else if (!command) {
            if (arg == "show")
                command = EepromCommand::Show;
            else if (arg == "set")
                command = EepromCommand::Set;
            else
                return {std::nullopt, "unknown command '" + arg + "' (choose show or set)"};
        } else {
            operands.push_back(arg);
        }
    }
    // Help succeeds without a command, chip or file.
    if (options.help) return {options, {}};
    if (!command) return {std::nullopt, "a command is needed (show or set)"};
    options.command = *command;
    if (options.chip == ChipNone) return {std::nullopt, "--chip is needed"};
    if (operands.empty()) return {std::nullopt, "an image file is needed"};
    options.file = operands[0];
    for (size_t i = 1; i < operands.size(); ++i) {
        if (*command == EepromCommand::Show) return {std::nullopt, "show takes one file"};
        const size_t equals = operands[i].find('=');
        // "=5" is refused for its empty offset, while "100=" passes with an empty value.
        if (equals == std::string::npos || equals == 0)
            return {std::nullopt, "'" + operands[i] + "' is not OFFSET=VALUE"};
        options.changes.push_back({operands[i].substr(0, equals), operands[i].substr(equals + 1)});
    }
    // Set without changes and show with --force are refused only after the operands are read, so
    // "show FILE X=1" reports the extra operand first.
    if (*command == EepromCommand::Set && options.changes.empty()) return {std::nullopt, "set needs at least one OFFSET=VALUE"};
    if (*command == EepromCommand::Show && options.force) return {std::nullopt, "--force goes with set"};
    return {options, {}};
}

// With no command the general text is returned, otherwise the text for show or set.
std::string EepromUsage(std::optional<EepromCommand> command) {
    if (!command) return kUsage;
    return *command == EepromCommand::Show ? kShowUsage : kSetUsage;
}
