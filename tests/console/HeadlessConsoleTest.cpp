// tarvik --console end to end: a script on standard input, the console's
// rows on standard output.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/CommandEngine.h"
#include "console/ConsoleMemory.h"
#include "support/BoardProcess.h"
#include "support/ShellCommand.h"

namespace {

// Longest wait for output in ReadUntil, and for the program to exit in Finish.
constexpr auto kPatience = std::chrono::seconds(20);

Outcome RunConsole(const std::string& script, const std::string& options = "--simulate=6271") {
    // The pid and the test name keep the input files of concurrent runs apart.
    const auto input = std::filesystem::temp_directory_path() /
                       ("tarvik-console-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    std::ofstream(input, std::ios::binary) << script;
    // The options go into a shell command line, so callers can append redirections such as "2>&1".
    const std::string command = std::string(TARVIK_BINARY) + " --console " + options + " < " + input.string();
    Outcome outcome = RunShellCommand(command);
    std::filesystem::remove(input);
    return outcome;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search resumes one character after each match, so overlapping matches are counted too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// tarvik --console driven live: input written while it runs, output read as
// it comes, signals sent in between.
class LiveConsole {
public:
    explicit LiveConsole(std::vector<std::string> options) {
        // argv[0] must be the binary's path, since execv does not search PATH.
        options.insert(options.begin(), {TARVIK_BINARY, "--console"});
        int in[2], out[2];
        // If a pipe cannot be made, the object stays with pid and descriptors at -1.
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            // Closing every original end is needed: the child keeping the write end of its own
            // input would keep it from ever seeing end of input.
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            ::freopen("/dev/null", "w", stderr);
            std::vector<char*> argv;
            for (auto& arg : options) argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~LiveConsole() {
        // Closing the input gives the program end of input before a still-running child is killed.
        CloseInput();
        if (m_out >= 0) ::close(m_out);
        // WNOHANG returns 0 while the child still runs; only then is it killed and reaped.
        if (m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // A short write fails the test, since the console would see only part of the text.
    void Type(const std::string& text) { ASSERT_EQ(::write(m_in, text.data(), text.size()), ssize_t(text.size())); }
    void CloseInput() {
        if (m_in >= 0) ::close(m_in);
        m_in = -1;
    }
    void Signal(int signal) { ::kill(m_pid, signal); }

    // Reads output until `done` holds of all read so far; false on end of output or after kPatience.
    bool ReadUntil(const std::function<bool(const std::string&)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!done(m_text)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd fd{m_out, POLLIN, 0};
            // poll waits at most the time left; a timeout, or an error, gives false.
            if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[4096];
            const ssize_t n = ::read(m_out, buffer, sizeof buffer);
            // Zero from read means the program closed its output.
            if (n <= 0) return false;
            m_text.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    // Reads to the end of output and waits for the program; its wait status,
    // -1 when it is still running after kPatience.
    int Finish() {
        // The predicate never holds, so this reads until end of output or kPatience.
        ReadUntil([](const std::string&) { return false; });
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        int status = 0;
        // Polls every 10 ms until waitpid reaps the child.
        while (::waitpid(m_pid, &status, WNOHANG) != m_pid) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Reaped: the destructor must not kill or wait on this pid again.
        m_pid = -1;
        return status;
    }
    const std::string& Text() const { return m_text; }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_text;
};

std::string FileText(const std::string& name) {
    std::ifstream file(std::string(TARVIK_DUMPS_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The dump of `bytes` from `image` (read as little-endian units of `width`
// bytes at host address `base`), written the plain printf way: an
// independent account of the console's line layout to hold its output to.
std::string PrintfDump(const std::vector<uint8_t>& image, uint32_t base, uint32_t offset, uint32_t bytes, int width) {
    const auto unit = static_cast<uint32_t>(width);
    std::string out;
    char text[16];
    // One row per 16 bytes, headed by the host address base + offset + line.
    for (uint32_t line = 0; line < bytes; line += 16) {
        std::snprintf(text, sizeof text, "%08X:  ", base + offset + line);
        out += text;
        std::string ascii;
        // The last row stops at bytes, so a short tail yields fewer units.
        for (uint32_t at = offset + line; at < offset + std::min(line + 16, bytes); at += unit) {
            uint32_t value = 0;
            for (int i = width - 1; i >= 0; --i) value = value << 8 | image[at + static_cast<uint32_t>(i)];
            // Each unit gets 2 hex digits per byte, then a blank.
            std::snprintf(text, sizeof text, "%0*X ", 2 * width, value);
            out += text;
            // The text lists each unit's bytes from the highest address down, the same order as
            // its digits.
            for (int i = width - 1; i >= 0; --i) {
                const uint8_t byte = image[at + static_cast<uint32_t>(i)];
                ascii += byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.';
            }
        }
        // Pads each missing unit with 2×width+1 blanks. Four bytes of width 1 give (16−4)/1×3 = 36
        // blanks, and one long gives (16−4)/4×9 = 27.
        out.append((16 - ascii.size()) / unit * (2 * unit + 1), ' ');
        out += " " + ascii + "\n";
    }
    return out;
}

}  // namespace

TEST(HeadlessConsole, PrintsHelpAndADumpThenQuits) {
    // The "ver" after "quit" must never run, so the output ends at "&quit".
    const Outcome outcome = RunConsole("help\ndb s0 l 20\nquit\nver\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out,
              "&help\n"
              "Help is available for the following commands:\n"
              "   dl   dw   db   el   ew   eb   quit\n"
              "\n"
              "   ?   help   r   il   iw   ib   vars\n"
              "\n"
              "   ol   ow   ob   ver   reg   pci\n"
              "For more information, type HELP command.\n"
              "&db s0 l 20\n"
              "14000000:  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  ................\n"
              "14000010:  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  ................\n"
              "\n"
              "&quit\n");
}

TEST(HeadlessConsole, AnAddressOutsideTheWindowsBringsTheHostAddressNoteOnce) {
    // "2>&1" merges the note, written to the error stream, into the captured output.
    const Outcome outcome = RunConsole("db 0 l 40\ndb 0\nquit\n", "--simulate=6271 2>&1");
    EXPECT_EQ(Occurrences(outcome.out, "00000000:  Invalid address!"), 2u) << outcome.out;
    EXPECT_EQ(Occurrences(outcome.out, std::string(kHostAddressHint) + "\n"), 1u) << outcome.out;
}

TEST(HeadlessConsole, EndOfInputEndsLikeQuit) {
    // The unfinished last line is echoed but not run, and end of input then exits with 0.
    const Outcome outcome = RunConsole("ver");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "&ver\n");
}

// A --serial connect that fails leaves the console without a board: the
// commands that need one say so, and the run fails.
TEST(HeadlessConsole, CommandsWithoutABoardSaySoAndFailTheRun) {
    const std::string link =
        (std::filesystem::temp_directory_path() / ("tarvik-no-link-" + std::to_string(::getpid()))).string();
    // The link path names nothing that exists, so the connect fails; the error stream is
    // discarded.
    const Outcome outcome = RunConsole("reg 0\nver\n", "--serial " + link + " 2>/dev/null");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.out.find("&reg 0\nNo board is connected!\n&ver\n"), std::string::npos) << outcome.out;

    // Help alone needs no board, so this run exits with 0.
    const Outcome withoutBoardCommands = RunConsole("help ver\n", "--serial " + link + " 2>/dev/null");
    EXPECT_EQ(withoutBoardCommands.status, 0) << withoutBoardCommands.out;
}

TEST(HeadlessConsole, TypedKeysReachInteractiveEntryAndStopRepeats) {
    // The blank line is the key that stops the endless repeat after its first run.
    const Outcome outcome = RunConsole("ver r\r\n\neb s0\n41 42\ndb s0 l 2\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(Occurrences(outcome.out, "April 2000"), 1u);
    EXPECT_NE(outcome.out.find("14000000  00:41 00:42\n"), std::string::npos) << outcome.out;
    // Two bytes, padded with 14×3 = 42 blanks.
    EXPECT_NE(outcome.out.find("14000000:  41 42 " + std::string(42, ' ') + " AB\n"), std::string::npos)
        << outcome.out;
    // End of input leaves the console at a prompt, not in a command.
    EXPECT_EQ(outcome.out.substr(outcome.out.size() - 2), "&\n");
}

TEST(HeadlessConsole, ALineTypedWhileACountedRepeatRunsStopsIt) {
    LiveConsole console({"--simulate=6271"});
    // The count is far beyond 32 bits, so the repeat would not end by itself within the test.
    console.Type("db s0 l 4 r 99999999999999999999\n");
    // Waits for two runs, so the repeat is known to be under way.
    ASSERT_TRUE(console.ReadUntil([](const std::string& out) { return Occurrences(out, "14000000:") >= 2; }));
    // The stop line is used up; the line after it runs at the prompt.
    console.Type("x\nquit\n");
    const int status = console.Finish();
    ASSERT_TRUE(WIFEXITED(status)) << console.Text();
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(console.Text().substr(console.Text().size() - 6), "&quit\n") << console.Text();
    EXPECT_EQ(console.Text().find("???"), std::string::npos) << console.Text();
}

TEST(HeadlessConsole, CtrlCStopsASerialDumpAndASecondEndsTheProgram) {
    const auto link = std::filesystem::temp_directory_path() / ("tarvik-console-link-" + std::to_string(::getpid()));
    // BoardProcess serves the link at this path; the console connects to it through "--serial".
    BoardProcess board(TARVIK_BOARD_BINARY, link.string());
    ASSERT_TRUE(board.Ready());
    LiveConsole console({"--serial", link.string()});
    console.Type("db 0 l ffffffff\n");
    // Output past 0x40 shows that the dump is under way before the interrupt.
    ASSERT_TRUE(console.ReadUntil([](const std::string& out) { return out.find("\n00000040:") != std::string::npos; }));
    console.Signal(SIGINT);
    // The dump gives up and the console takes the next line.
    console.Type("db 100 l 10\n");
    ASSERT_TRUE(console.ReadUntil([](const std::string& out) { return out.find("\n00000100:") != std::string::npos; }))
        << console.Text();
    // The dump printed no row at 0x100000, so it stopped well before its end.
    EXPECT_EQ(console.Text().find("\n00100000:"), std::string::npos) << "the dump ran on";

    console.Type("db 0 l ffffffff\n");
    ASSERT_TRUE(console.ReadUntil([](const std::string& out) { return Occurrences(out, "\n00000040:") >= 2; }));
    console.Signal(SIGINT);
    // Apart, so that the two are not merged into one pending signal.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    console.Signal(SIGINT);
    const int status = console.Finish();
    // The second interrupt ends the program by SIGINT itself, not by a normal exit.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

TEST(HeadlessConsole, CtrlCAtThePromptEndsTheProgram) {
    LiveConsole console({"--simulate=6271"});
    console.Type("ver\n");
    ASSERT_TRUE(console.ReadUntil([](const std::string& out) { return out.find("April 2000") != std::string::npos; }));
    // Back at the prompt once the pause that follows every command is over.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * CommandEngine::kPacingMs));
    console.Signal(SIGINT);
    const int status = console.Finish();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

// Dumps of every width, from odd addresses, short and long, repeated and
// running into a window's end, print exactly what they printed before the
// console's output path was made fast.
TEST(HeadlessConsoleDumps, PrintTheRecordedOutput) {
    // The script and the expected output come from files in TARVIK_DUMPS_DIR.
    const Outcome outcome = RunConsole(FileText("simulated-input.txt"));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, FileText("simulated-output.txt"));
}

TEST(HeadlessConsoleDumps, PrintTheRecordedOutputInSerialMode) {
    const auto link = std::filesystem::temp_directory_path() / ("tarvik-dump-link-" + std::to_string(::getpid()));
    BoardProcess board(TARVIK_BOARD_BINARY, link.string());
    ASSERT_TRUE(board.Ready());
    const Outcome outcome = RunConsole(FileText("serial-input.txt"), "--serial " + link.string());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, FileText("serial-output.txt"));
}

TEST(HeadlessConsoleDumps, MegabyteDumpsMatchAPrintfDumpLineForLine) {
    constexpr uint32_t kSpace0 = 0x14000000;
    constexpr uint32_t kMegabyte = 0x100000;
    // Writes six longs from s0, 4 bytes apart; all else in the window's first megabyte stays zero.
    const std::string fill = "el s0 inc 4 7E7F8081 20414243 0 FFFFFFFF 12345678 9ABCDEF0";
    std::vector<uint8_t> image(kMegabyte, 0);
    const uint32_t longs[] = {0x7E7F8081, 0x20414243, 0, 0xFFFFFFFF, 0x12345678, 0x9ABCDEF0};
    for (size_t i = 0; i < std::size(longs); ++i)
        for (size_t b = 0; b < 4; ++b) image[4 * i + b] = static_cast<uint8_t>(longs[i] >> (8 * b));

    struct Case {
        const char* command;
        uint32_t offset;
        uint32_t bytes;
        int width;
    };
    // Odd start offsets 1 and 3 put word and long units across 16-byte row borders.
    const Case cases[] = {
        {"db s0 l 100000", 0, kMegabyte, 1},
        {"dw s0+1 l FFFF0", 1, 0xFFFF0, 2},
        {"dl s0+3 l FFFF0", 3, 0xFFFF0, 4},
    };
    std::string script = fill + "\n";
    // Each command echoes after the "&" prompt; the entry and each dump end with a blank row.
    std::string expected = "&" + fill + "\n\n";
    for (const Case& c : cases) {
        script += std::string(c.command) + "\n";
        expected += "&" + std::string(c.command) + "\n" + PrintfDump(image, kSpace0, c.offset, c.bytes, c.width) + "\n";
    }
    const Outcome outcome = RunConsole(script + "quit\n");
    EXPECT_EQ(outcome.status, 0);
    // The length is checked first, so a missing or extra row fails before the line-by-line
    // comparison.
    ASSERT_EQ(outcome.out.size(), expected.size() + std::string("&quit\n").size());
    // Line by line, so that a failure shows where.
    std::istringstream got(outcome.out), want(expected + "&quit\n");
    std::string gotLine, wantLine;
    for (int line = 1; std::getline(want, wantLine); ++line) {
        ASSERT_TRUE(std::getline(got, gotLine));
        ASSERT_EQ(gotLine, wantLine) << "line " << line;
    }
}
