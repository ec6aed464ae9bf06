/*
 * Checks ParseCommandLine, which turns an argument list into either options or an error text.
 * Values can follow an option as the next argument or after "=", and chip names match in any case.
 * Bare --simulate selects all four chips, and a FLASH download resets the IOP unless told not to.
 * On failure, options is empty and error names the problem: an unknown option, a missing value, or
 * options that exclude or need each other.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, SimulateDefaultsToAllFourChipsInBusOrder) {
    // The default chips come in bus order, which is not numeric order: 6271, 6273, Q620, 6275.
    const auto r = ParseCommandLine({"--simulate", "--list"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->simulate);
    EXPECT_TRUE(r.options->list);
    EXPECT_EQ(r.options->simulatedChips, (std::vector<ChipType>{Chip6271, Chip6273, ChipQ620, Chip6275}));
}

TEST(CommandLine, SimulateListNamesChipsInAnyCase) {
    // The chips keep the order in which they are given.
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

TEST(CommandLine, DownloadOptions) {
    // The address stays as the typed text. No entry is given, so entry is empty, and the delay is
    // parsed as a number.
    const auto r = ParseCommandLine({"--simulate=6273", "--download", "app.srec", "--to", "flash", "--type", "srec",
                                     "--address", "20000", "--yes", "--sim-iop-delay", "9000"});
    ASSERT_TRUE(r.options) << r.error;
    ASSERT_TRUE(r.options->download);
    EXPECT_EQ(r.options->download->file, "app.srec");
    EXPECT_TRUE(r.options->download->toFlash);
    EXPECT_EQ(r.options->download->type, ImageSrec);
    EXPECT_EQ(r.options->download->address, "20000");
    EXPECT_FALSE(r.options->download->entry);
    EXPECT_EQ(r.options->simIopDelayMs, 9000u);
    EXPECT_TRUE(r.options->answerYes);
}

// FLASH programming resets the IOP unless told not to, as the window's box
// is checked when it opens; --reset-iop stays accepted.
TEST(CommandLine, FlashProgrammingResetsTheIopByDefault) {
    const std::vector<std::string> flash{"--download", "a.bin", "--to", "flash", "--type", "binary"};
    // Puts the FLASH download options before the extra arguments, reports any parse failure, and
    // returns resetIop, which is false whenever parsing failed.
    const auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), flash.begin(), flash.end());
        const auto r = ParseCommandLine(more);
        EXPECT_TRUE(r.options && r.options->download) << r.error;
        return r.options && r.options->download && r.options->download->resetIop;
    };
    EXPECT_TRUE(with({}));
    EXPECT_TRUE(with({"--reset-iop"}));
    EXPECT_FALSE(with({"--no-reset-iop"}));
    EXPECT_FALSE(with({"--no-reset-iop", "--no-verify"}));
}

TEST(CommandLine, BitsGoWithTheRegisterListing) {
    // The view number follows the "=", and --bits is accepted only together with --registers.
    const auto r = ParseCommandLine({"--simulate=6273", "--registers=9", "--bits"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->registersView, 9);
    EXPECT_TRUE(r.options->registerBits);
}

TEST(CommandLine, EepromProgrammingOptions) {
    const auto write = ParseCommandLine({"--simulate=6273", "--sim-state", "state", "--eeprom-write", "board.eep", "--yes"});
    ASSERT_TRUE(write.options) << write.error;
    EXPECT_EQ(write.options->simStateDir, "state");
    EXPECT_EQ(write.options->eepromWriteFile, "board.eep");
    EXPECT_TRUE(write.options->eepromReadFile.empty());
    // The "=" form works for both --serial and --eeprom-read.
    const auto read = ParseCommandLine({"--serial=/dev/ttyS0", "--eeprom-read=out.eep"});
    ASSERT_TRUE(read.options) << read.error;
    EXPECT_EQ(read.options->eepromReadFile, "out.eep");
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // Each argument list must fail with an error containing its fragment. This covers unknown
    // values, empty values, options that exclude each other, and options that only go with another
    // one, such as --no-reset-iop, which goes only with a FLASH download.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--simulate=6271,6277"}, "unknown chip '6277'"},
        {{"--simulate="}, "at least one chip"},
        {{"--serial"}, "needs a device path"},
        {{"--yes", "--no"}, "exclude"},
        {{"--list", "--console"}, "exclude"},
        {{"--download", "a.bin", "--type", "binary"}, "needs --to and --type"},
        {{"--download", "a.bin", "--to", "rom", "--type", "binary"}, "--to takes ram or flash"},
        {{"--download", "a.bin", "--to", "ram", "--type", "hex"}, "--type takes coff, elf, srec or binary"},
        {{"--download", "a.bin", "--to", "ram", "--type", "elf", "--console"}, "excludes"},
        {{"--to", "ram"}, "go with --download"},
        {{"--download"}, "needs a value"},
        {{"--sim-iop-delay", "soon"}, "milliseconds"},
        {{"--bits"}, "--bits needs --registers"},
        {{"--eeprom-read", "a", "--eeprom-write", "b"}, "exclude"},
        {{"--registers", "--eeprom-read", "a"}, "exclude"},
        {{"--eeprom-read"}, "--eeprom-read needs a file"},
        {{"--eeprom-write="}, "--eeprom-write needs a file"},
        {{"--simulate", "--sim-state"}, "--sim-state needs a folder"},
        {{"--sim-state", "dir"}, "--sim-state needs --simulate"},
        {{"--download", "a.bin", "--to", "flash", "--type", "binary", "--reset-iop", "--no-reset-iop"}, "exclude"},
        {{"--download", "a.bin", "--to", "ram", "--type", "binary", "--no-reset-iop"}, "go with --download ... --to flash"},
    };
    for (const auto& c : cases) {
        const auto r = ParseCommandLine(c.args);
        // Only the first argument is printed, to label the failing case.
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

}  // namespace
