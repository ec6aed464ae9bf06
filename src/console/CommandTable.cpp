/*
 * Holds the console's command table and its lookups. FindCommand walks the array in order and
 * returns the first exact name match. FindHelp hides entries with empty help, so "version" runs
 * like "ver" but help never shows it. The "r" entry has no handler; the engine acts on its kind
 * before any handler call.
 */
#include "console/CommandTable.h"

#include <array>

#include "console/MonitorCommands.h"

namespace {

using enum CommandKind;

// Entries that omit this flag default to false, so the ver, ?, help, r, vars, quit and version
// entries run with no board connected. The table's count of 21 must grow with each new entry,
// since more initializers than the count fail to compile. Width is 1, 2 or 4 for the b, w and l
// forms and 0 elsewhere.
constexpr bool kNeedsBoard = true;

// Listed commands in the order help knows them; "version" is an unlisted alias.
constexpr std::array<CommandSpec, 21> kCommands{{
    {"db", DisplayMemory, 1, Display, "db [range]\rDisplay a range of bytes.", kNeedsBoard},
    {"dw", DisplayMemory, 2, Display, "dw [range]\rDisplay a range of words.", kNeedsBoard},
    {"dl", DisplayMemory, 4, Display, "dl [range]\rDisplay a range of long words.", kNeedsBoard},
    {"eb", EnterMemory, 1, Enter, "eb addrexpr [INC expr] [valuexpr...]\rEnter, using bytes.", kNeedsBoard},
    {"ew", EnterMemory, 2, Enter, "ew addrexpr [INC expr] [valuexpr...]\rEnter, using words.", kNeedsBoard},
    {"el", EnterMemory, 4, Enter, "el addrexpr [INC expr] [valuexpr...]\rEnter, using long words.", kNeedsBoard},
    {"ver", ReportVersion, 0, Plain, "ver\rDisaply the current PCI SDK version number and built date."},
    {"?", ShowHelp, 0, Plain, "help [command]\rPrint help message."},
    {"help", ShowHelp, 0, Plain, "help [command]\r\nPrint help message."},
    {"r", nullptr, 0, Repeat,
     "r [expr]\r"
     "Repeat previous command block expr times, (Forever if no expr)\r"
     "Command blocks are delimited by square brackets ([]) and maybe nested.\r"
     "If no block is defined, the entire line is repeated."},
    {"ib", InputPorts, 1, Plain, "ib [range]\rRead and display from 8 bit port(s).", kNeedsBoard},
    {"iw", InputPorts, 2, Plain, "iw [range]\rRead and display from 16 bit port(s).", kNeedsBoard},
    {"il", InputPorts, 4, Plain, "il [range]\rRead and display from 32 bit port(s).", kNeedsBoard},
    {"ob", OutputPort, 1, Plain, "ob portexpr valuexpr\rOuput expr byte to port.", kNeedsBoard},
    {"ow", OutputPort, 2, Plain, "ow portexpr valuexpr\rOutput expr word to port.", kNeedsBoard},
    {"ol", OutputPort, 4, Plain, "ol portexpr valuexpr\rOutput expr double word to port.", kNeedsBoard},
    {"reg", LocalRegister, 0, Plain,
     "reg addr [valuexpr]\r"
     "If valuexpr not present, read and display the value of\r"
     "Local Configuration Register from addr,\r"
     "Otherwise, write valuexpr to register offset.",
     kNeedsBoard},
    {"pci", PciRegister, 0, Plain,
     "pci offset [valuexpr]\r"
     "If valuexpr not present, read and display the value of\r"
     "PCI Configuration Register from offset,\r"
     "Otherwise, write valuexpr to register offset.",
     kNeedsBoard},
    {"vars", ListVariables, 0, Plain, "Display all currently defined variables"},
    {"quit", QuitConsole, 0, CommandKind::Quit, "Exit monitor"},
    {"version", ReportVersion, 0, Plain, ""},
}};

}  // namespace

// A linear, case-sensitive scan; the engine lower-cases lines first, so a typed "DB" still finds
// "db".
const CommandSpec* FindCommand(std::string_view name) {
    for (const CommandSpec& spec : kCommands)
        if (spec.name == name) return &spec;
    return nullptr;
}

const CommandSpec* FindHelp(std::string_view name) {
    const CommandSpec* spec = FindCommand(name);
    // A null result covers both unknown names and unlisted aliases.
    return spec && !spec->help.empty() ? spec : nullptr;
}
