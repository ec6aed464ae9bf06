// tarvik-eeprom and tarvik --eeprom-read/--eeprom-write end to end: image
// files on the command line, the simulated board in PCI mode keeping its
// EEPROM in a state folder, and the emulated board over a pty.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ShellCommand.h"

namespace {

namespace fs = std::filesystem;

class EepromPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarvik-eeprom-e2e-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs a bash script in the scratch folder with $TARVIK, $EEPROM and $BOARD set.
    Outcome Script(const std::string& script) const {
        const std::string command = "cd '" + dir.string() + "' && TARVIK='" TARVIK_BINARY "' EEPROM='" TARVIK_EEPROM_BINARY
                                    "' BOARD='" TARVIK_BOARD_BINARY "' bash -c '" + script + "' 2>&1";
        return RunShellCommand(command);
    }
    void WriteFile(const std::string& name, std::vector<uint8_t> bytes) const {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> ReadFile(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(EepromPrograms, ShowPrintsTheFieldsAndRefusesAShortFile) {
    std::vector<uint8_t> image(0x58, 0);
    image[0] = 0x73, image[1] = 0x62, image[2] = 0x2D, image[3] = 0x5E;
    WriteFile("F", image);
    const Outcome shown = Script("$EEPROM show --chip 6273 F");
    ASSERT_EQ(shown.status, 0) << shown.out;
    EXPECT_TRUE(Has(shown.out, "(00h)\t(02h)\tDevice ID\t6273\n")) << shown.out;
    EXPECT_TRUE(Has(shown.out, "(02h)\t(00h)\tVendor ID\t5E2D\n")) << shown.out;

    image.resize(0x57);
    WriteFile("short", image);
    const Outcome refused = Script("$EEPROM show --chip 6273 short");
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(Has(refused.out, "ERROR: Unable to read file short.\n       The file does not contain all the EEPROM values"))
        << refused.out;
    EXPECT_EQ(Script("$EEPROM show --chip 6274 F").status, 2);
    EXPECT_EQ(Script("$EEPROM show --chip q620 .").status, 1) << "a folder";
}

TEST_F(EepromPrograms, SetChangesFieldsOrLeavesTheFileAlone) {
    WriteFile("q.eep", std::vector<uint8_t>(0x104, 0));
    const Outcome set = Script("$EEPROM set --chip q620 q.eep D4=A620 100=40.03");
    ASSERT_EQ(set.status, 0) << set.out;
    const Outcome shown = Script("$EEPROM show --chip q620 q.eep");
    EXPECT_TRUE(Has(shown.out, "(D4h)\t(02h)\tDevice ID\tA620\n")) << shown.out;
    EXPECT_TRUE(Has(shown.out, "(100h)\t(------)\tClock Frequency (MHz) \t40.030\n")) << shown.out;

    const std::vector<uint8_t> before = ReadFile("q.eep");
    for (const char* change : {"D4=1A620", "D4=xyz", "D5=12", "100=100", "D4"}) {
        const Outcome refused = Script(std::string("$EEPROM set --chip q620 q.eep D6=1234 ") + change);
        EXPECT_NE(refused.status, 0) << change;
        EXPECT_EQ(ReadFile("q.eep"), before) << change;
    }
}

TEST_F(EepromPrograms, SimulatedBoardKeepsItsEepromInTheStateFolder) {
    const Outcome run = Script(
        "set -e\n"
        "$TARVIK --simulate=6273 --sim-state state/a --eeprom-read F\n"
        "$EEPROM set --chip 6273 F 0C=12345678 07=0C\n"
        "$TARVIK --simulate=6273 --sim-state state/a --eeprom-write F\n"
        "$TARVIK --simulate=6273 --sim-state state/a --eeprom-read G\n"
        "cmp F G\n"
        "$TARVIK --simulate=6273 --eeprom-read fresh\n"
        "! cmp -s F fresh\n"
        "ls state/a\n");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "6273-bus1-slot4")) << run.out;
    EXPECT_EQ(Script("$TARVIK --sim-state x --eeprom-read F").status, 2) << "the state folder needs the simulator";
    EXPECT_EQ(Script("touch file; $TARVIK --simulate --sim-state file --eeprom-read F").status, 1);
}

// The simulator cannot keep the image when its board folder has become a
// file: the write fails, and the message says why under the usual line.
TEST_F(EepromPrograms, AnEepromWriteThatCannotBeKeptSaysWhy) {
    const Outcome run = Script(
        "$TARVIK --simulate=6273 --sim-state state --eeprom-read F || exit 9\n"
        "rm -r state/6273-bus1-slot4 && touch state/6273-bus1-slot4 || exit 9\n"
        "$TARVIK --simulate=6273 --sim-state state --eeprom-write F\n");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(Has(run.out, "ERROR: Unable to write to Serial EEPROM.\ncannot keep state/6273-bus1-slot4/eeprom.bin: "))
        << run.out;
}

TEST_F(EepromPrograms, EmulatedBoardOverAPtyKeepsItsEepromAcrossRestarts) {
    const Outcome run = Script(
        "set -e\n"
        "start() { $BOARD --chip 6273 --sim-state state --link pty >/dev/null & board=$!; "
        "for i in $(seq 100); do [ -e pty ] && break; sleep 0.05; done; }\n"
        "stop() { kill $board; wait $board || true; }\n"
        "start\n"
        "$TARVIK --serial pty --eeprom-read F\n"
        "$EEPROM set --chip 6273 F 10=CAFEF00D\n"
        "$TARVIK --serial pty --eeprom-write F\n"
        "stop\n"
        "start\n"
        "$TARVIK --serial pty --eeprom-read G\n"
        "stop\n"
        "cmp F G\n");
    EXPECT_EQ(run.status, 0) << run.out;
}

TEST_F(EepromPrograms, AFailingEepromFailsTheTransfer) {
    const Outcome run = Script(
        "$BOARD --chip 6271 --fail-eeprom --link pty >/dev/null & board=$!\n"
        "for i in $(seq 100); do [ -e pty ] && break; sleep 0.05; done\n"
        "$TARVIK --serial pty --eeprom-read F; status=$?\n"
        "kill $board; wait $board\n"
        "exit $status\n");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(Has(run.out, "ERROR: Unable to read EEPROM.")) << run.out;
    EXPECT_FALSE(fs::exists(dir / "F"));
}

// A file of another chip's size is most likely another chip's image: set
// leaves it alone unless told to rewrite it; show reads it as before.
TEST_F(EepromPrograms, SetRefusesAFileOfAnotherChipsSizeUnlessForced) {
    WriteFile("6275.eep", std::vector<uint8_t>(0x88, 0));
    const Outcome refused = Script("$EEPROM set --chip 6273 6275.eep 0C=12345678");
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_TRUE(Has(refused.out, "6275.eep holds 136 bytes, not the 88 of a PCI 6273 image; check --chip, or give "
                                 "--force to rewrite it as a PCI 6273 image.\n6275.eep is left unchanged."))
        << refused.out;
    EXPECT_EQ(ReadFile("6275.eep"), std::vector<uint8_t>(0x88, 0));
    EXPECT_EQ(Script("$EEPROM show --chip 6273 6275.eep").status, 0) << "reading the first bytes stays allowed";

    const Outcome forced = Script("$EEPROM set --chip 6273 --force 6275.eep 0C=12345678");
    EXPECT_EQ(forced.status, 0) << forced.out;
    EXPECT_EQ(ReadFile("6275.eep").size(), 0x58u);
    EXPECT_EQ(Script("$EEPROM show --force --chip 6273 6275.eep").status, 2) << "--force goes with set";
}

// A file without write permission is not replaced, as an editor would not
// replace it, whoever runs the program; the tool says so and exits 1.
TEST_F(EepromPrograms, ReadOnlyFilesAreNotReplaced) {
    WriteFile("board.eep", std::vector<uint8_t>(0x58, 0));
    const Outcome set = Script("chmod 444 board.eep; $EEPROM set --chip 6273 board.eep 0C=12345678");
    EXPECT_EQ(set.status, 1) << set.out;
    EXPECT_TRUE(Has(set.out, "board.eep is read-only")) << set.out;
    EXPECT_EQ(ReadFile("board.eep"), std::vector<uint8_t>(0x58, 0));

    const Outcome read = Script("echo old > out.bin; chmod 444 out.bin; $TARVIK --simulate=6273 --read-flash out.bin");
    EXPECT_EQ(read.status, 1) << read.out;
    EXPECT_TRUE(Has(read.out, "ERROR: Unable to write FLASH to file.\n       out.bin is read-only\n")) << read.out;
    EXPECT_EQ(ReadFile("out.bin"), (std::vector<uint8_t>{'o', 'l', 'd', '\n'}));
}

// A link planted in the state folder is refused with a message naming it,
// even by a mere listing, and the file it points at is left alone: the
// board reads from its defaults, and a write it cannot keep fails.
TEST_F(EepromPrograms, ALinkInTheStateFolderIsRefusedAndItsTargetKept) {
    const Outcome run = Script(
        "mkdir -p state/6273-bus1-slot4; echo \"my notes\" > notes.txt\n"
        "ln -s ../../notes.txt state/6273-bus1-slot4/eeprom.bin\n"
        "$TARVIK --simulate=6273 --sim-state state --list >/dev/null || exit 9\n"
        "$TARVIK --simulate=6273 --sim-state state --eeprom-read F >/dev/null || exit 8\n"
        "$TARVIK --simulate=6273 --sim-state state --eeprom-write F >/dev/null 2>&1 && exit 7\n"
        "cat notes.txt\n");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "tarvik: state/6273-bus1-slot4/eeprom.bin is a symbolic link, which is not followed: the "
                             "simulated board starts from its defaults in memory only"))
        << run.out;
    EXPECT_TRUE(Has(run.out, "my notes\n")) << run.out;
    EXPECT_TRUE(fs::is_symlink(dir / "state/6273-bus1-slot4/eeprom.bin"));
}

// A second program on a board folder another one holds is told so.
TEST_F(EepromPrograms, TwoBoardsOnOneStateFolderAreRefused) {
    const Outcome run = Script(
        "$BOARD --chip 6273 --sim-state state --link pty1 >/dev/null & first=$!\n"
        "for i in $(seq 100); do [ -e pty1 ] && break; sleep 0.05; done\n"
        "$BOARD --chip 6273 --sim-state state --link pty2 >/dev/null 2>second.err & second=$!\n"
        "for i in $(seq 100); do [ -s second.err ] && break; sleep 0.05; done\n"
        "kill $first $second; wait $first $second\n"
        "cat second.err\n");
    EXPECT_TRUE(Has(run.out, "tarvik-board: state/6273-bus0-slot1 is in use by another program (process ")) << run.out;
}

// What the download reports as programmed is kept before the report: the
// program killed right after the success line has kept it.
TEST_F(EepromPrograms, FlashReportedAsProgrammedSurvivesAKillRightAfter) {
    const Outcome run = Script(
        "head -c 5000 /dev/urandom > app.bin\n"
        "$TARVIK --simulate=6273 --sim-state state --yes --download app.bin --to flash --type binary --address 0 "
        "> out.txt 2>&1 & pid=$!\n"
        "until grep -q \"Download Completed Successfully\" out.txt; do kill -0 $pid 2>/dev/null || break; done\n"
        "kill -9 $pid 2>/dev/null; wait $pid\n"
        "grep -q \"Download Completed Successfully\" out.txt || { cat out.txt; exit 7; }\n"
        "$TARVIK --simulate=6273 --sim-state state --read-flash back.bin >/dev/null || exit 6\n"
        "cmp -n 5000 app.bin back.bin\n");
    EXPECT_EQ(run.status, 0) << run.out;
}

}  // namespace
