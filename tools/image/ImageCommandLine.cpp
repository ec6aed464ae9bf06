/*
 * Parses the tarvik-image command line into an ImageOptions, a HelpRequest or a UsageError, and
 * builds the usage text; both are driven by the kCommands table. The first argument selects a
 * table row. Each later argument is matched in turn against the output option (only for commands
 * that take one), --format, --load-address, --big-endian and the row's one extra flag; anything
 * else is taken as the single input file. ArgumentReader walks argv from index 1 and lets an
 * option consume the following argument as its value. The first fault or help request ends parsing
 * at once.
 */
#include "ImageCommandLine.h"

#include <array>
#include <string_view>

namespace {

// One command's row: the name matched against the first argument, the texts ImageUsage prints,
// whether -o is required, and the single extra flag it accepts with that flag's help line.
struct CommandInfo {
    ImageCommand command;
    std::string_view name;
    std::string_view synopsis;
    std::string_view purpose;
    bool takesOutput;
    std::string_view extraOption;  // the one option only this command has
    std::string_view extraHelp;
};

// The order here is the order of synopsis lines in the usage text; info's empty extraOption is
// never matched, because the parser checks for emptiness first.
constexpr std::array<CommandInfo, 3> kCommands = {{
    {ImageCommand::Info, "info", "info FILE [--format F] [--load-address HEX] [--big-endian]",
     "Prints the image type, one line per record (load address, length), the span and the entry point.", false, "", ""},
    {ImageCommand::Flatten, "flatten",
     "flatten FILE -o OUT [--format F] [--load-address HEX] [--big-endian] [--fixed512k]",
     "Writes the flat memory image and prints its base address and size.", true, "--fixed512k",
     "  --fixed512k         a 512 KB image from address 0, as S-record downloads use\n"},
    {ImageCommand::Compress, "compress",
     "compress FILE -o OUT [--format F] [--load-address HEX] [--big-endian] [--flash]",
     "Writes the compressed binary that a serial download sends.", true, "--flash",
     "  --flash             reduce S-record addresses to the FLASH window, as FLASH downloads do\n"},
}};

// Help for the options every command accepts; ImageUsage appends the chosen command's extraHelp
// after it.
constexpr std::string_view kOptionHelp =
    "  --format F          coff, elf (IBM ELF), srec or bin; detected from the contents when absent\n"
    "  --load-address HEX  where a binary image goes (default 0)\n"
    "  --big-endian        header words of S-record and binary images in big-endian order\n";

const CommandInfo* FindCommand(std::string_view name) {
    for (const CommandInfo& info : kCommands)
        if (info.name == name) return &info;
    return nullptr;
}

// Names match exactly and case-sensitively; any other name yields nothing, which the parser turns
// into the --format usage error.
std::optional<ImageFormat> FormatNamed(std::string_view name) {
    if (name == "coff") return ImageCoff;
    if (name == "elf") return ImageElf;
    if (name == "srec") return ImageSrec;
    if (name == "bin") return ImageBinary;
    return std::nullopt;
}

// Hexadecimal text with an optional 0x, at most 32 bits.
std::optional<uint32_t> ParseHexAddress(std::string_view text) {
    // The prefix is stripped before the length check, so "0x" plus eight digits fits; "0x" alone
    // becomes empty and is refused.
    if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
    // Eight hex digits are 32 bits, so the shifts below never overflow uint32_t.
    if (text.empty() || text.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        const int digit = (c >= '0' && c <= '9')   ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0) return std::nullopt;
        // Each digit shifts the value by one hex place: "1A" gives 1, then 1 << 4 | 10 = 26.
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

// m_next starts at 1 to skip the program name in argv[0].
class ArgumentReader {
public:
    ArgumentReader(int argc, const char* const* argv) : m_argc(argc), m_argv(argv) {}
    bool More() const { return m_next < m_argc; }
    std::string_view Next() { return m_argv[m_next++]; }

    // The value of an option given as "--name VALUE" or "--name=VALUE".
    std::optional<std::string_view> Value(std::string_view argument, std::string_view name) {
        // A bare name takes the next argument as its value whatever it looks like, so "--format
        // --big-endian" reads "--big-endian" as the format; at the end of argv there is no value.
        if (argument == name) return More() ? std::optional(Next()) : std::nullopt;
        // The '=' must follow the name directly, so "--formatx" is no match; "--format=" gives an
        // empty value.
        if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=')
            return argument.substr(name.size() + 1);
        return std::nullopt;
    }

private:
    int m_argc;
    const char* const* m_argv;
    int m_next = 1;
};

// The exact name or the name followed by '=', so a longer option sharing the prefix is not taken
// for it.
bool IsOption(std::string_view argument, std::string_view name) {
    return argument == name ||
           (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=');
}

bool IsHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

}  // namespace

std::variant<ImageOptions, HelpRequest, UsageError> ParseImageCommandLine(int argc, const char* const* argv) {
    ArgumentReader args(argc, argv);
    ImageOptions options;
    if (!args.More()) return UsageError{"no command given"};
    const std::string_view commandName = args.Next();
    // Help before anything else asks for the general usage; help after the command, below, asks
    // for that command's.
    if (IsHelp(commandName)) return HelpRequest{};
    const CommandInfo* command = FindCommand(commandName);
    if (!command) return UsageError{"unknown command \"" + std::string(commandName) + "\""};
    options.command = command->command;

    while (args.More()) {
        const std::string_view argument = args.Next();
        if (IsHelp(argument)) return HelpRequest{options.command};
        // -o and --output are recognised only for commands that take an output; for info they
        // reach the unknown-option branch. "-o" must stand alone, as "-o=FILE" fails both tests.
        if (command->takesOutput && (argument == "-o" || IsOption(argument, "--output"))) {
            auto value = args.Value(argument, argument == "-o" ? "-o" : "--output");
            // An empty value, as from "--output=", is refused like a missing one.
            if (!value || value->empty()) return UsageError{"-o needs a file name"};
            options.output = *value;
        } else if (IsOption(argument, "--format")) {
            auto value = args.Value(argument, "--format");
            // A missing value and an unknown name both leave format empty and give the same error.
            options.format = value ? FormatNamed(*value) : std::nullopt;
            if (!options.format) return UsageError{"--format needs one of coff, elf, srec, bin"};
        } else if (IsOption(argument, "--load-address")) {
            auto value = args.Value(argument, "--load-address");
            auto address = value ? ParseHexAddress(*value) : std::nullopt;
            if (!address) return UsageError{"--load-address needs a hexadecimal address of at most 8 digits"};
            options.loadAddress = *address;
        } else if (argument == "--big-endian") {
            options.bigEndian = true;
        } else if (!command->extraOption.empty() && argument == command->extraOption) {
            options.fixed512k = argument == "--fixed512k";
            options.flash = argument == "--flash";
        } else if (argument.starts_with("-")) {
            return UsageError{"unknown option \"" + std::string(argument) + "\" for " + std::string(command->name)};
        } else if (options.input.empty()) {
            options.input = argument;
        } else {
            return UsageError{"more than one input file"};
        }
    }
    // Checked only after all arguments, so options may come before or after the file.
    if (options.input.empty()) return UsageError{"no input file given"};
    if (command->takesOutput && options.output.empty()) return UsageError{"no output file given (-o OUT)"};
    return options;
}

// Without a command: every synopsis and a pointer to per-command help. With one: its synopsis,
// then its purpose, the common option help and its extra help.
std::string ImageUsage(std::optional<ImageCommand> command) {
    std::string text = "usage:\n";
    for (const CommandInfo& info : kCommands)
        if (!command || info.command == *command) text += "  tarvik-image " + std::string(info.synopsis) + "\n";
    if (!command) return text + "  tarvik-image COMMAND --help\n";
    for (const CommandInfo& info : kCommands)
        if (info.command == *command)
            text += "\n" + std::string(info.purpose) + "\n\n" + std::string(kOptionHelp) + std::string(info.extraHelp);
    return text;
}
