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
    EXPECT_TRUE(Has(run.out, "ERROR: Unable to write to Serial EEPROM.\ncannot create state/6273-bus1-slot4: "))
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

}  // namespace
