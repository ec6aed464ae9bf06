// tarvik --registers end to end: the simulated chips in PCI mode and, over a
// pty, the emulated board in serial mode.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "support/ShellCommand.h"

// Passed to posix_spawn so the board process inherits the test's environment.
extern char** environ;

namespace {

// stderr is discarded, so only stdout is compared. Without input, stdin is /dev/null and the
// program cannot wait on a terminal. Otherwise the input is fed through a quoted here-document, so
// the shell expands nothing in it. The input must end in a newline, or END would not start a line
// and the here-document would never close.
Outcome RunTarvik(const std::string& arguments, const std::string& input = "") {
    const std::string command = std::string(TARVIK_BINARY) + " " + arguments + " 2>/dev/null" +
                                (input.empty() ? " </dev/null" : " <<'END'\n" + input + "END\n");
    return RunShellCommand(command);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The value a listing shows for a label.
std::string ValueOf(const std::string& listing, const std::string& offsetAndLabel) {
    // A match needs the offset-and-label text followed by a tab, and an absent label gives an
    // empty string. If the last line has no newline, npos minus start is huge and substr takes the
    // rest of the text. For example, "(04h)\tLocal0 Remap\t00000001\n" yields "00000001".
    const size_t at = listing.find(offsetAndLabel + "\t");
    if (at == std::string::npos) return {};
    const size_t start = at + offsetAndLabel.size() + 1;
    return listing.substr(start, listing.find('\n', start) - start);
}

// The listing's first line is the view caption, and rows read "(offset)\tlabel\tvalue". The
// console's "reg" output ("00000000: value") must then match the listing's value for the same
// offset.
TEST(RegisterListing, PrintsTheLocalConfigurationViewAsTheConsoleReadsIt) {
    const Outcome listing = RunTarvik("--simulate=6273 --registers=9");
    ASSERT_EQ(listing.status, 0);
    EXPECT_EQ(listing.out.substr(0, listing.out.find('\n')), "== Local Configuration Registers ==");
    EXPECT_TRUE(Has(listing.out, "(00h)\tSize in byte:\t1,048,576\n")) << listing.out;
    EXPECT_TRUE(Has(listing.out, "(0Eh)\tSerial EEPROM Write-Protected Address\t")) << listing.out;
    EXPECT_TRUE(Has(listing.out, "(14h)\tDelay\t")) << listing.out;

    const Outcome console = RunTarvik("--console --simulate=6273", "reg 0\nreg f8\n");
    EXPECT_TRUE(Has(console.out, "00000000: " + ValueOf(listing.out, "(00h)\tLocal0 Range"))) << console.out;
    EXPECT_TRUE(Has(console.out, "000000F8: " + ValueOf(listing.out, "(F8h)\tRegion1 Descriptor"))) << console.out;
}

// --bits adds only lines indented by two spaces under each register. Dropping those lines must
// reproduce the plain listing exactly.
TEST(RegisterListing, BitsFollowEachRegisterThatHasADetailDialog) {
    const Outcome plain = RunTarvik("--simulate=6273 --registers=9");
    const Outcome bits = RunTarvik("--simulate=6273 --registers=9 --bits");
    ASSERT_EQ(bits.status, 0);
    // The listing keeps its shape: without the indented lines it is the plain one.
    std::string stripped;
    std::stringstream lines(bits.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("  ")) stripped += line + '\n';
    EXPECT_EQ(stripped, plain.out);

    // If the arbitration row is missing, npos is not less than next, so the ASSERT also stops the
    // test before substr runs.
    const size_t arbitration = bits.out.find("(08h)\tMode-DMA Arbitration\t");
    const size_t next = bits.out.find("(0Ch)\t");
    ASSERT_LT(arbitration, next);
    const std::string fields = bits.out.substr(arbitration, next - arbitration);
    EXPECT_TRUE(Has(fields, "\n  Local Bus Latency Timer\t00\n")) << fields;
    EXPECT_TRUE(Has(fields, "\n  DMA Channel Priority\tRotational priority scheme\n")) << fields;
    EXPECT_TRUE(Has(fields, "\n  BIGEND# / WAIT# Input/Output Select\t")) << fields;
    // A one-bit field is shown as on/off.
    EXPECT_TRUE(Has(bits.out, "(0Dh)\tLocal Misc. Control\t00\n  I/O accesses to Configuration registers enable\toff\n"));
    // A register without a dialog has no fields under it.
    EXPECT_TRUE(Has(bits.out, "(04h)\tLocal0 Remap\t00000001\n(08h)")) << bits.out;
}

// Each search starts where the previous caption was found, which checks the order. A missing
// caption turns at into npos, so every later caption is reported missing too.
TEST(RegisterListing, AllViewsOfAChipComeInMenuOrder) {
    const Outcome listing = RunTarvik("--simulate=6271 --registers");
    ASSERT_EQ(listing.status, 0);
    const std::string captions[] = {"== PCI Registers ==", "== Local Configuration Registers ==", "== Run Time Registers ==",
                                    "== DMA Registers ==", "== Messaging Queue Registers =="};
    size_t at = 0;
    for (const std::string& caption : captions) {
        at = listing.out.find(caption, at);
        EXPECT_NE(at, std::string::npos) << caption;
    }
    EXPECT_TRUE(Has(listing.out, "(3Ch)\tInterrupt Line\t")) << listing.out;
}

// The CPU view never appears in PCI mode for any of the four chips.
TEST(RegisterListing, EveryChipsViewsLoadOnTheSimulator) {
    for (const char* chip : {"6271", "6273", "q620", "6275"}) {
        const Outcome listing = RunTarvik(std::string("--simulate=") + chip + " --registers");
        EXPECT_EQ(listing.status, 0) << chip;
        EXPECT_FALSE(Has(listing.out, "Q620 CPU Registers")) << "the CPU view needs serial mode";
    }
}

// Two rows share offset A8h: the raw command/status value and its decoded text.
TEST(RegisterListing, DmaAndQueueViewsListTheirDecodedTexts) {
    const Outcome dma = RunTarvik("--simulate=6273 --registers=12");
    ASSERT_EQ(dma.status, 0);
    EXPECT_TRUE(Has(dma.out, "(A8h)\tCommand/Status\t10\n(A8h)\tRegister Value\tChannel    Disabled\n")) << dma.out;
    EXPECT_TRUE(Has(dma.out, "(A9h)\tRegister Value\tChannel   Disabled\n")) << dma.out;
    EXPECT_TRUE(Has(RunTarvik("--simulate=6271 --registers=8").out, "(C0h)\tQueue Size\tSize Unknown\n"));
}

// The simulated channel copies local RAM into the scratch buffer, which the console then dumps.
TEST(RegisterListing, ADmaTransferStartedOnTheSimulatorShowsInTheConsole) {
    // "el" stores the dword 44332211, which db later shows as bytes 11 22 33 44, lowest byte
    // first. The "reg" writes set up the channel, "reg a8 3" starts it, and reading A8h back must
    // show 00001011.
    const Outcome console = RunTarvik("--console --simulate=6273",
                                      "el s0 44332211\nreg 84 f000000\nreg 88 0\nreg 8c 4\nreg 90 8\nreg a8 3\n"
                                      "reg a8\ndb HBuf\n");
    EXPECT_TRUE(Has(console.out, "000000A8: 00001011")) << console.out;
    EXPECT_TRUE(Has(console.out, "18000000:  11 22 33 44 00")) << console.out;
}

// Exit status 1 means the view exists nowhere for that chip or cannot be read, while 2 means the
// view argument is not a number.
TEST(RegisterListing, AViewThatCannotBeReadOrDoesNotExistFails) {
    EXPECT_EQ(RunTarvik("--simulate=q620 --registers=23").status, 1);
    EXPECT_EQ(RunTarvik("--simulate=6271 --registers=9").status, 1);
    EXPECT_EQ(RunTarvik("--simulate=6271 --registers=x").status, 2);
}

// tarvik-board on a pty, stopped when the test ends.
class EmulatedBoardProcess {
public:
    // The child's stdout is the pipe's write end and the child closes its copy of the read end.
    // The board prints its pty path as its first line. The parent closes its write end before
    // reading, so a child that fails or exits early gives EOF instead of a hang. A failed pipe or
    // spawn leaves path empty, which the tests ASSERT against.
    explicit EmulatedBoardProcess(const std::string& chip) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string binary = TARVIK_BOARD_BINARY;
        // posix_spawn needs non-const char* arguments, and binary and chip outlive the call.
        char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>("--chip"), const_cast<char*>(chip.c_str()), nullptr};
        if (posix_spawn(&m_pid, binary.c_str(), &actions, nullptr, argv, environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The read goes one byte at a time and stops at the newline, so nothing after the path is
        // consumed.
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') path += c;
        ::close(out[0]);
    }
    // The child is stopped with SIGTERM and reaped, so no board outlives its test. A pid of -1
    // means nothing was spawned.
    ~EmulatedBoardProcess() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    // The pty device path read from the board; empty if none was printed.
    std::string path;

private:
    pid_t m_pid = -1;
};

TEST(RegisterListing, SerialModeShowsTheLocalBusLabels) {
    EmulatedBoardProcess board("6273");
    ASSERT_FALSE(board.path.empty());
    // View 9 fails for a simulated 6271 in the exit-status test. Here it succeeds against a 6273
    // board, so in serial mode the listing follows the board's chip.
    const Outcome serial = RunTarvik("--simulate=6271 --serial " + board.path + " --registers=9");
    ASSERT_EQ(serial.status, 0) << serial.out;
    const Outcome pci = RunTarvik("--simulate=6273 --registers=9");
    // On the local bus the register shown at 00h in PCI mode sits at 80h and must carry the same
    // value. Offsets can also run past FFh, as 17Ch shows.
    EXPECT_TRUE(Has(serial.out, "(80h)\tLocal0 Range\t" + ValueOf(pci.out, "(00h)\tLocal0 Range") + "\n")) << serial.out;
    EXPECT_TRUE(Has(serial.out, "(8Dh)\tLocal Misc. Control\t")) << serial.out;
    EXPECT_TRUE(Has(serial.out, "(17Ch)\tDM Dual Addr Cycle\t")) << serial.out;
}

// Mailboxes 0 and 1 sit apart on the local bus from the block read after
// them, which runs on over other registers.
TEST(RegisterListing, SerialRunTimeMailboxesShowWhatTheConsoleReads) {
    EmulatedBoardProcess board("6271");
    ASSERT_FALSE(board.path.empty());
    const std::string link = "--simulate=6273 --serial " + board.path;
    // The mailboxes are written and read back through the console first, so the listing is
    // compared with values known to be on the board.
    const Outcome console = RunTarvik("--console " + link, "reg 78 BF585799\nreg 7c 1E2D3C4B\nreg 78\nreg 7c\n");
    ASSERT_TRUE(Has(console.out, "00000078: BF585799")) << console.out;
    ASSERT_TRUE(Has(console.out, "0000007C: 1E2D3C4B")) << console.out;
    const Outcome serial = RunTarvik(link + " --registers=6");
    ASSERT_EQ(serial.status, 0) << serial.out;
    EXPECT_TRUE(Has(serial.out, "(C0h)\tMailbox Register 0\tBF585799\n")) << serial.out;
    EXPECT_TRUE(Has(serial.out, "(C4h)\tMailbox Register 1\t1E2D3C4B\n")) << serial.out;
}

// The CPU view that PCI mode never lists must appear with a Q620 board. Serial offsets such as
// 356h need not be dword aligned.
TEST(RegisterListing, EveryQ620ViewOpensInSerialModeTheCpuViewToo) {
    EmulatedBoardProcess board("q620");
    ASSERT_FALSE(board.path.empty());
    const Outcome serial = RunTarvik("--simulate=6271 --serial " + board.path + " --registers");
    ASSERT_EQ(serial.status, 0) << serial.out;
    for (const char* caption : {"== PCI Configuration Registers ==", "== DMA Registers ==", "== Messaging Queue Registers ==",
                                "== Memory Controller Registers ==", "== Q620 CPU Registers =="})
        EXPECT_TRUE(Has(serial.out, caption)) << caption;
    EXPECT_TRUE(Has(serial.out, "(356h)\tHS Control/Status\t")) << serial.out;
    EXPECT_TRUE(Has(serial.out, "(244h)\tCommand/Status(244)\t00000010\n")) << serial.out;
}

}  // namespace
