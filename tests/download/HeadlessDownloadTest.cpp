// tarvik --download end to end: the real program on the simulator in PCI
// mode and, over a pty, against tarvik-board.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "ImageFixtures.h"
#include "ProcessRunner.h"
#include "support/BoardProcess.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

// Runs tarvik with the arguments and sends it SIGINT once a line of its
// standard output starts with `trigger`; its output and exit status.
ProcessResult RunAndInterrupt(std::vector<std::string> args, const std::string& trigger) {
    // The binary path goes in front of the arguments so that argv[0] is the program itself, as
    // execv expects.
    args.insert(args.begin(), TARVIK_BINARY);
    int out[2];
    // If the pipe cannot be made, a default ProcessResult is returned without starting anything.
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        // args is a by-value copy of non-const strings, so data() yields the char* that execv
        // needs without casting away const.
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ProcessResult result;
    bool interrupted = false;
    char buffer[256];
    // Reading goes on after the signal until the child closes its output. The lines tarvik prints
    // while cancelling therefore end up in result.out.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        result.out.append(buffer, static_cast<size_t>(n));
        // The search includes the newline before the trigger, so a match must start a line after
        // the first one. The interrupted flag sends SIGINT only once, even though the buffer keeps
        // matching.
        if (!interrupted && result.out.find("\n" + trigger) != std::string::npos) {
            ::kill(pid, SIGINT);
            interrupted = true;
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by the signal gives −1. A status of 130 therefore means tarvik caught SIGINT
    // and chose that exit code itself.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> DownloadArgs(const std::string& file, const std::string& to, const std::string& type,
                                      std::vector<std::string> more = {}) {
    // Every download run names the file, the target (ram or flash) and the image type. The options
    // that vary from test to test come after these.
    std::vector<std::string> args{"--download", file, "--to", to, "--type", type};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& then) {
    // The global options such as --simulate or --serial go in first, and the download arguments
    // after them.
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

TEST(HeadlessDownload, BinaryToRamOnTheSimulatorAndASlowIop) {
    ScratchDir dir;
    // The 5000 bytes go to RAM through the simulator. The first run must print exactly the listed
    // lines, so any added, dropped or reordered line fails the test.
    const std::string file = dir.Write("app.bin", Counting(5000, 1));
    const auto args = DownloadArgs(file, "ram", "binary", {"--address", "0", "--entry", "0"});

    const ProcessResult ok = dir.Run(TARVIK_BINARY, With({"--simulate=6273"}, args));
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.out,
              "Starting download...\n"
              "Loading file, please wait....\n"
              "Preparing image for download....\n"
              "RAM Application:\n"
              "   Download Address: 00000000h\n"
              "   CPU Entry Point: 00000000h\n"
              "PCI download to RAM: Waiting till IOP is ready ....\n"
              "Downloading data to IOP RAM....\n"
              "Starting IOP RAM Application....\n"
              "Download Completed Successfully\n");

    const auto started = std::chrono::steady_clock::now();
    // The same download runs again with a slower simulated IOP. It must give up with status 1
    // after the ready wait, and the time check bounds how long giving up may take.
    const ProcessResult slow = dir.Run(TARVIK_BINARY, With({"--simulate=6273", "--sim-iop-delay", "9000"}, args));
    EXPECT_EQ(slow.status, 1);
    EXPECT_THAT(slow.out, EndsWith("PCI download to RAM: Waiting till IOP is ready ....\n"
                                   "ERROR: Unable to execute PCI download protocol.\n"
                                   "ERROR: Unable to download file to the IOP\n"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(12)) << "41 polls, then it gives up";
}

TEST(HeadlessDownload, BadInputIsRefusedBeforeTheBoardIsTouched) {
    ScratchDir dir;
    const std::string file = dir.Write("app.bin", Counting(64));
    // A missing file is refused, with the operating system's reason on the second, indented line.
    const ProcessResult missing = dir.Run(
        TARVIK_BINARY, With({"--simulate=6273"}, DownloadArgs(dir.Path("none.bin"), "ram", "binary",
                                                              {"--address", "0", "--entry", "0"})));
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.out, EndsWith("ERROR: Unable to open file.\n"
                                      "       cannot open " + dir.Path("none.bin") + ": No such file or directory\n"));
    ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
    // Both paths exist but are not regular files. The message must name the path, then its kind,
    // and end with "not a regular file".
    for (const std::string& special : {dir.Path("fifo"), dir.Path("")}) {
        const ProcessResult refused = dir.Run(
            TARVIK_BINARY,
            With({"--simulate=6273"}, DownloadArgs(special, "ram", "binary", {"--address", "0", "--entry", "0"})));
        EXPECT_EQ(refused.status, 1);
        EXPECT_THAT(refused.out, HasSubstr("ERROR: Unable to open file.\n       " + special + " is a "));
        EXPECT_THAT(refused.out, EndsWith(", not a regular file\n"));
    }

    const ProcessResult zeros = dir.Run(
        TARVIK_BINARY, With({"--simulate=6273"}, DownloadArgs(file, "ram", "binary", {"--address", "000", "--entry", "0"})));
    EXPECT_EQ(zeros.status, 1);
    EXPECT_EQ(zeros.out, "Starting download...\nERROR: Please enter a valid address(RAM) or offset(FLASH)\n");

    const ProcessResult noField =
        dir.Run(TARVIK_BINARY, With({"--simulate=6273"}, DownloadArgs(file, "ram", "elf", {"--entry", "0"})));
    // Misused options exit with status 2 and write to standard error, while run failures exit with
    // 1 and write to standard output. --entry does not apply to ELF images.
    EXPECT_EQ(noField.status, 2);
    EXPECT_THAT(noField.err, HasSubstr("--entry does not apply"));

    const ProcessResult usage = dir.Run(TARVIK_BINARY, {"--download", file, "--to", "rom", "--type", "binary"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_THAT(usage.err, HasSubstr("--to takes ram or flash"));
}

TEST(HeadlessDownload, SerialDownloadToRamOverAPty) {
    ScratchDir dir;
    BoardProcess board(TARVIK_BOARD_BINARY, dir.Path("link"));
    // The board process serves the serial protocol on the pty at the link path. Every tarvik run
    // in this test talks to that one process, so state carries from the download into the dump.
    ASSERT_TRUE(board.Ready());
    const std::string file = dir.Write("app.bin", Counting(600, 0x40));
    const ProcessResult run = dir.Run(
        TARVIK_BINARY, With({"--serial", dir.Path("link")},
                            DownloadArgs(file, "ram", "binary", {"--address", "10000", "--entry", "10000"})));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("Initiating Serial download to IOP RAM....\nResetting the IOP....\n"));
    EXPECT_THAT(run.out, EndsWith("Serial download: Complete!\nDownload Completed Successfully\n"));

    const std::string script = dir.Path("db.txt");
    dir.Write("db.txt", TextBytes("db 10000 l 10\nquit\n"));
    const ProcessResult dump =
        dir.Run("/bin/sh", {"-c", std::string(TARVIK_BINARY) + " --console --serial " + dir.Path("link") + " < " + script});
    EXPECT_THAT(dump.out, HasSubstr("00010000:  40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F"));
}

TEST(HeadlessDownload, SerialDownloadToFlashAfterTheWarning) {
    ScratchDir dir;
    BoardProcess board(TARVIK_BOARD_BINARY, dir.Path("link"));
    ASSERT_TRUE(board.Ready());
    const std::string file = dir.Write("boot.bin", Counting(300, 0x20));
    const auto args = DownloadArgs(file, "flash", "binary", {"--address", "20000"});

    const ProcessResult declined = dir.Run(TARVIK_BINARY, With({"--serial", dir.Path("link")}, args));
    EXPECT_EQ(declined.status, 1);
    // Without --yes the run stops at status 1 after "Ready to download..." and prints the FLASH
    // warning on standard error, so nothing is sent.
    EXPECT_EQ(declined.out, "Starting download...\nReady to download...\n");
    EXPECT_THAT(declined.err, HasSubstr("Reprogramming the FLASH may render the board"));

    const ProcessResult run = dir.Run(TARVIK_BINARY, With({"--serial", dir.Path("link"), "--yes"}, args));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("Informing IOP of FLASH download....\n"));

    // The 6273 board's FLASH lies at F00000h.
    dir.Write("db.txt", TextBytes("db F20000 l 10\nquit\n"));
    const ProcessResult dump = dir.Run(
        "/bin/sh", {"-c", std::string(TARVIK_BINARY) + " --console --serial " + dir.Path("link") + " < " + dir.Path("db.txt")});
    // Offset 20000h within FLASH at F00000h gives F20000h, where the first sixteen bytes, 20h
    // through 2Fh, must appear.
    EXPECT_THAT(dump.out, HasSubstr("00F20000:  20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F"));
}

TEST(HeadlessDownload, CtrlCCancelsASerialDownload) {
    ScratchDir dir;
    BoardProcess board(TARVIK_BOARD_BINARY, dir.Path("link"));
    ASSERT_TRUE(board.Ready());
    // A 64 KB file keeps the transfer running long enough for the interrupt to arrive while it is
    // still in progress.
    const std::string file = dir.Write("app.bin", Counting(64 * 1024));
    const ProcessResult run =
        RunAndInterrupt(With({"--serial", dir.Path("link")},
                             DownloadArgs(file, "ram", "binary", {"--address", "0", "--entry", "0"})),
                        "Beginning Serial download");
    // 130 comes from tarvik's own exit after handling SIGINT. Output ends by returning to "Ready
    // to download...".
    EXPECT_EQ(run.status, 130) << run.out;
    EXPECT_THAT(run.out, EndsWith("Serial download: *** User Cancelled ***\n\nReady to download...\n"));

    // The board heard the CAN, loaded nothing and answers the protocol again.
    dir.Write("db.txt", TextBytes("db 0 l 10\nquit\n"));
    const ProcessResult after = dir.Run(
        "/bin/sh", {"-c", std::string(TARVIK_BINARY) + " --console --serial " + dir.Path("link") + " < " + dir.Path("db.txt")});
    EXPECT_THAT(after.out, HasSubstr("00000000:  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"))
        << after.out << after.err;
}

// A board that cancels, with two CANs in one write or by skipping block
// after block, fails the download.
TEST(HeadlessDownload, ABoardThatCancelsFailsTheSerialDownload) {
    // In the first fault set the board sends both CAN bytes in a single write. In the second it
    // cancels every block.
    for (const auto& faults : std::vector<std::vector<std::string>>{{"--xmodem-can", "2:2", "--xmodem-can-together"},
                                                                     {"--xmodem-can-every-block"}}) {
        ScratchDir dir;
        BoardProcess board(TARVIK_BOARD_BINARY, dir.Path("link"), faults);
        ASSERT_TRUE(board.Ready());
        const std::string file = dir.Write("app.bin", Counting(2000, 0x40));
        const ProcessResult run = dir.Run(
            TARVIK_BINARY, With({"--serial", dir.Path("link")},
                                DownloadArgs(file, "ram", "binary", {"--address", "10000", "--entry", "10000"})));
        // faults[0] labels each failure with the fault set that caused it.
        EXPECT_EQ(run.status, 1) << faults[0];
        EXPECT_THAT(run.out + run.err, HasSubstr("ERROR: Transfer was cancelled by remote system.")) << faults[0];
        EXPECT_THAT(run.out, EndsWith("ERROR: Serial download failed\nERROR: Unable to download file to the IOP\n"))
            << faults[0];
    }
}

// Ctrl-C while the board is awaited ends the run at once as cancelled, not
// after the wait as a failed download.
TEST(HeadlessDownload, CtrlCInTheWaitsCancelsAtOnce) {
    ScratchDir dir;
    const std::string file = dir.Write("app.bin", Counting(5000));
    const auto args = DownloadArgs(file, "ram", "binary", {"--address", "0", "--entry", "0"});
    const auto started = std::chrono::steady_clock::now();
    const ProcessResult pci =
        RunAndInterrupt(With({"--simulate=6273", "--sim-iop-delay", "9000"}, args), "PCI download to RAM: Waiting");
    EXPECT_EQ(pci.status, 130) << pci.out;
    EXPECT_THAT(pci.out, EndsWith("PCI download to RAM: Waiting till IOP is ready ....\n"
                                  "*** User Cancelled ***\n\nReady to download...\n"));
    // The interrupt is sent when the wait starts, so the run must end well before the slow IOP
    // would have been given up on.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "not after the 41 polls";

    // A board that never starts the transfer; the 3 s pause after the reset comes first.
    BoardProcess silent(TARVIK_BOARD_BINARY, dir.Path("silent"), {"--xmodem-no-start"});
    ASSERT_TRUE(silent.Ready());
    const auto serialStarted = std::chrono::steady_clock::now();
    const ProcessResult serial =
        RunAndInterrupt(With({"--serial", dir.Path("silent")}, args), "Serial download: Waiting for IOP response");
    EXPECT_EQ(serial.status, 130) << serial.out;
    EXPECT_THAT(serial.out, EndsWith("Serial download: Waiting for IOP response...\n"
                                     "Serial download: *** User Cancelled ***\n\nReady to download...\n"));
    EXPECT_LT(std::chrono::steady_clock::now() - serialStarted, std::chrono::seconds(10))
        << "not after the 10 s start wait";

    // Early on nothing is sent.
    BoardProcess board(TARVIK_BOARD_BINARY, dir.Path("link"));
    ASSERT_TRUE(board.Ready());
    // "Loading file" is the second line of output, so SIGINT arrives before any serial traffic.
    // The output must not reach the response wait.
    const ProcessResult early = RunAndInterrupt(With({"--serial", dir.Path("link")}, args), "Loading file");
    EXPECT_EQ(early.status, 130) << early.out;
    EXPECT_THAT(early.out, ::testing::Not(HasSubstr("Serial download: Waiting for IOP response")));
    EXPECT_THAT(early.out, EndsWith("*** User Cancelled ***\n\nReady to download...\n"));
}

// Images that used to get through the serial download: data that wrap past
// the top of the address space, and a header with nothing after it.
TEST(HeadlessDownload, ImagesWithNothingToLoadOrWrappingAreRefusedWithTheReason) {
    ScratchDir dir;
    BoardProcess board(TARVIK_BOARD_BINARY, dir.Path("link"));
    ASSERT_TRUE(board.Ready());
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {dir.Write("top.img", ElfFile(WordOrder::Big, 0xFFFFFF00, 0x100, Counting(0x200))),
         "the record at FFFFFF00h, 512 bytes long, runs past the top of the address space"},
        {dir.Write("header.img", ElfFile(WordOrder::Big, 0x10000, 0x10000, {})),
         "the file holds no bytes to load after its 32-byte IBM ELF header"},
    };
    for (const auto& c : cases) {
        const ProcessResult run =
            dir.Run(TARVIK_BINARY, With({"--serial", dir.Path("link")}, DownloadArgs(c.file, "ram", "elf")));
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.out, EndsWith("ERROR: Unable to convert input file to necessary format.\n       " + c.reason +
                                      "\n"));
        // Both refusals come from the conversion step, before the IOP is reset. The board is never
        // touched.
        EXPECT_THAT(run.out, ::testing::Not(HasSubstr("Resetting the IOP")));
    }
}

TEST(HeadlessDownload, ReadFlashRefusesANegativeOffsetAndSaysWhyAFileIsNotWritten) {
    ScratchDir dir;
    const ProcessResult negative =
        dir.Run(TARVIK_BINARY, {"--simulate=6273", "--read-flash", dir.Path("out.bin"), "--offset", "-1"});
    EXPECT_EQ(negative.status, 1);
    EXPECT_THAT(negative.out, EndsWith("ERROR: Error read base address\n"));
    EXPECT_FALSE(dir.Exists("out.bin"));

    const ProcessResult unwritable =
        dir.Run(TARVIK_BINARY, {"--simulate=6273", "--read-flash", dir.Path("none/out.bin")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_THAT(unwritable.out, HasSubstr("ERROR: Unable to write FLASH to file.\n       "));
    EXPECT_THAT(unwritable.out, EndsWith(": No such file or directory\n"));
}

}  // namespace

TEST(HeadlessDownload, BinaryToFlashOnTheSimulatorIsVerifiedAndReadBack) {
    ScratchDir dir;
    const std::string file = dir.Write("app.bin", Counting(5000, 3));
    // Programming FLASH needs --yes. Without it the run stops after the warning, as the serial
    // FLASH test shows.
    const ProcessResult programmed = dir.Run(
        TARVIK_BINARY,
        With({"--simulate=6273", "--yes"}, DownloadArgs(file, "flash", "binary", {"--address", "10000"})));
    EXPECT_EQ(programmed.status, 0) << programmed.err;
    EXPECT_THAT(programmed.out, HasSubstr("Putting IOP CPU in reset if supported...\n")) << "the IOP is reset by default";
    EXPECT_THAT(programmed.out, HasSubstr("Flash ID: 014Fh\n"));
    EXPECT_THAT(programmed.out, HasSubstr("Verify: OK (CRC-32 "));
    EXPECT_THAT(programmed.out, HasSubstr("Resetting the IOP...\n"));
    EXPECT_THAT(programmed.out, EndsWith("Download Completed Successfully\n"));

    const ProcessResult read =
        dir.Run(TARVIK_BINARY, {"--simulate=6273", "--read-flash", dir.Path("out.bin"), "--offset", "7F000"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_THAT(read.out, EndsWith("Succeeded in writing FLASH to file\n"));
    EXPECT_EQ(std::filesystem::file_size(dir.Path("out.bin")), 0x1000u);

    const ProcessResult past = dir.Run(TARVIK_BINARY, {"--simulate=6273", "--read-flash", dir.Path("x.bin"), "--offset", "80000"});
    EXPECT_EQ(past.status, 1);
    EXPECT_THAT(past.out, HasSubstr("ERROR: Image exceeds FLASH limit - Offset is too large"));
}

// With a state folder the simulated board keeps its FLASH between runs, as a
// real board keeps it across power cycles.
TEST(HeadlessDownload, FlashProgrammedInOneRunIsReadBackInTheNext) {
    ScratchDir dir;
    const Bytes image = Counting(5000, 7);
    const std::string file = dir.Write("app.bin", image);
    const std::string state = dir.Path("state");
    const ProcessResult programmed = dir.Run(
        TARVIK_BINARY,
        With({"--simulate=6273", "--sim-state", state, "--yes"},
             DownloadArgs(file, "flash", "binary", {"--address", "0", "--no-reset-iop"})));
    ASSERT_EQ(programmed.status, 0) << programmed.out << programmed.err;
    EXPECT_EQ(programmed.out.find("Putting IOP CPU in reset"), std::string::npos) << programmed.out;

    const ProcessResult read =
        dir.Run(TARVIK_BINARY, {"--simulate=6273", "--sim-state", state, "--read-flash", dir.Path("out.bin")});
    ASSERT_EQ(read.status, 0) << read.out << read.err;
    std::ifstream in(dir.Path("out.bin"), std::ios::binary);
    const std::vector<uint8_t> flash{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The dump covers the whole FLASH read, so only its first image.size() bytes are compared with
    // the programmed file.
    ASSERT_GE(flash.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));

    // Without the folder the next run starts from the reference board's FLASH.
    const ProcessResult fresh = dir.Run(TARVIK_BINARY, {"--simulate=6273", "--read-flash", dir.Path("fresh.bin")});
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    std::ifstream freshIn(dir.Path("fresh.bin"), std::ios::binary);
    const std::vector<uint8_t> blank{std::istreambuf_iterator<char>(freshIn), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(std::equal(image.begin(), image.end(), blank.begin()));
}
