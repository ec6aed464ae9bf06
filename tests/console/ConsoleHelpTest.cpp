// help and ?: the command list and every command's text, exactly.

#include "ConsoleFixture.h"

using Rows = std::vector<std::string>;

namespace {

// The rows a command writes between its echo and the closing prompt.
Rows Body(Rows rows) {
    // Every run yields at least the echoed line and the closing prompt; e.g. rows {"&help db", "db
    // [range]", "Display a range of bytes.", "&"} give the middle two.
    EXPECT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.back(), "&");
    return Rows(rows.begin() + 1, rows.end() - 1);
}

}  // namespace

// The whole list is matched row by row, blank rows between groups included.
TEST_F(ConsoleFixture, HelpListsTheCommands) {
    EXPECT_EQ(Body(Run("help")), (Rows{
                                     "Help is available for the following commands:",
                                     "   dl   dw   db   el   ew   eb   quit",
                                     "",
                                     "   ?   help   r   il   iw   ib   vars",
                                     "",
                                     "   ol   ow   ob   ver   reg   pci",
                                     "For more information, type HELP command.",
                                 }));
}

// A word typed after "help" and the exact rows it must print.
struct HelpCase {
    const char* word;
    Rows text;
};

// Lets gtest print a case as its word.
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.word; }

class HelpTexts : public ConsoleFixture, public ::testing::WithParamInterface<HelpCase> {};

// Runs "help <word>" and compares the body exactly, so any change in wording or spelling fails.
TEST_P(HelpTexts, ShowTheCommandsText) { EXPECT_EQ(Body(Run(std::string("help ") + GetParam().word)), GetParam().text); }

// Most texts are a syntax row followed by a description; "help" has a blank row between them,
// "vars" and "quit" have no syntax row, and "version" gets the no-help message.
INSTANTIATE_TEST_SUITE_P(
    Words, HelpTexts,
    ::testing::Values(
        HelpCase{"db", {"db [range]", "Display a range of bytes."}},
        HelpCase{"dw", {"dw [range]", "Display a range of words."}},
        HelpCase{"dl", {"dl [range]", "Display a range of long words."}},
        HelpCase{"eb", {"eb addrexpr [INC expr] [valuexpr...]", "Enter, using bytes."}},
        HelpCase{"ew", {"ew addrexpr [INC expr] [valuexpr...]", "Enter, using words."}},
        HelpCase{"el", {"el addrexpr [INC expr] [valuexpr...]", "Enter, using long words."}},
        HelpCase{"ver", {"ver", "Disaply the current PCI SDK version number and built date."}},
        HelpCase{"?", {"help [command]", "Print help message."}},
        HelpCase{"help", {"help [command]", "", "Print help message."}},
        HelpCase{"r",
                 {"r [expr]", "Repeat previous command block expr times, (Forever if no expr)",
                  "Command blocks are delimited by square brackets ([]) and maybe nested.",
                  "If no block is defined, the entire line is repeated."}},
        HelpCase{"ib", {"ib [range]", "Read and display from 8 bit port(s)."}},
        HelpCase{"iw", {"iw [range]", "Read and display from 16 bit port(s)."}},
        HelpCase{"il", {"il [range]", "Read and display from 32 bit port(s)."}},
        HelpCase{"ob", {"ob portexpr valuexpr", "Ouput expr byte to port."}},
        HelpCase{"ow", {"ow portexpr valuexpr", "Output expr word to port."}},
        HelpCase{"ol", {"ol portexpr valuexpr", "Output expr double word to port."}},
        HelpCase{"reg",
                 {"reg addr [valuexpr]", "If valuexpr not present, read and display the value of",
                  "Local Configuration Register from addr,", "Otherwise, write valuexpr to register offset."}},
        HelpCase{"pci",
                 {"pci offset [valuexpr]", "If valuexpr not present, read and display the value of",
                  "PCI Configuration Register from offset,", "Otherwise, write valuexpr to register offset."}},
        HelpCase{"vars", {"Display all currently defined variables"}},
        HelpCase{"quit", {"Exit monitor"}},
        // Typed in any case; "version" runs ver but has no help of its own.
        HelpCase{"DB", {"db [range]", "Display a range of bytes."}},
        HelpCase{"version", {"There is no HELP for version"}}));

// "?" followed by a word gives that command's text, and "?" alone gives the command list, as
// "help" does.
TEST_F(ConsoleFixture, QuestionMarkIsHelp) {
    EXPECT_EQ(Body(Run("? ib")), (Rows{"ib [range]", "Read and display from 8 bit port(s)."}));
    EXPECT_EQ(Body(Run("?")).front(), "Help is available for the following commands:");
}
