#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, SimulateDefaultsToAllFourChipsInBusOrder) {
    const auto r = ParseCommandLine({"--simulate", "--list"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->simulate);
    EXPECT_TRUE(r.options->list);
    EXPECT_EQ(r.options->simulatedChips, (std::vector<ChipType>{Chip6271, Chip6273, ChipQ620, Chip6275}));
}

TEST(CommandLine, SimulateListNamesChipsInAnyCase) {
    const auto r = ParseCommandLine({"--simulate=Q620,6271"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->simulatedChips, (std::vector<ChipType>{ChipQ620, Chip6271}));
}

TEST(CommandLine, ConsoleOptions) {
    const auto r = ParseCommandLine({"--console", "--yes", "--serial", "/tmp/board"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->console);
    EXPECT_TRUE(r.options->answerYes);
    EXPECT_EQ(r.options->serialDevice, "/tmp/board");
    EXPECT_FALSE(r.options->simulate);
}

TEST(CommandLine, EepromProgrammingOptions) {
    const auto write = ParseCommandLine({"--simulate=6273", "--sim-state", "state", "--eeprom-write", "board.eep", "--yes"});
    ASSERT_TRUE(write.options) << write.error;
    EXPECT_EQ(write.options->simStateDir, "state");
    EXPECT_EQ(write.options->eepromWriteFile, "board.eep");
    EXPECT_TRUE(write.options->eepromReadFile.empty());
    const auto read = ParseCommandLine({"--serial=/dev/ttyS0", "--eeprom-read=out.eep"});
    ASSERT_TRUE(read.options) << read.error;
    EXPECT_EQ(read.options->eepromReadFile, "out.eep");
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--simulate=6271,6277"}, "unknown chip '6277'"},
        {{"--simulate="}, "at least one chip"},
        {{"--serial"}, "needs a device path"},
        {{"--yes", "--no"}, "exclude"},
        {{"--list", "--console"}, "exclude"},
        {{"--eeprom-read", "a", "--eeprom-write", "b"}, "exclude"},
        {{"--registers", "--eeprom-read", "a"}, "exclude"},
        {{"--eeprom-read"}, "--eeprom-read needs a file"},
        {{"--eeprom-write="}, "--eeprom-write needs a file"},
        {{"--simulate", "--sim-state"}, "--sim-state needs a folder"},
        {{"--sim-state", "dir"}, "--sim-state needs --simulate"},
    };
    for (const auto& c : cases) {
        const auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

}  // namespace
