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
#include <string>
#include <thread>

#include "console/CommandEngine.h"
#include "support/BoardProcess.h"

namespace {

constexpr auto kPatience = std::chrono::seconds(20);

struct Outcome {
    std::string out;
    int status = -1;
};

Outcome RunConsole(const std::string& script, const std::string& options = "--simulate=6271") {
    const auto input = std::filesystem::temp_directory_path() /
                       ("tarvik-console-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    std::ofstream(input, std::ios::binary) << script;
    const std::string command = std::string(TARVIK_BINARY) + " --console " + options + " < " + input.string();
    Outcome outcome;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.out.append(buffer, n);
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove(input);
    return outcome;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// tarvik --console driven live: input written while it runs, output read as
// it comes, signals sent in between.
class LiveConsole {
public:
    explicit LiveConsole(std::vector<std::string> options) {
        options.insert(options.begin(), {TARVIK_BINARY, "--console"});
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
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
        CloseInput();
        if (m_out >= 0) ::close(m_out);
        if (m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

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
            if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[4096];
            const ssize_t n = ::read(m_out, buffer, sizeof buffer);
            if (n <= 0) return false;
            m_text.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    // Reads to the end of output and waits for the program; its wait status,
    // -1 when it is still running after kPatience.
    int Finish() {
        ReadUntil([](const std::string&) { return false; });
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) != m_pid) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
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

}  // namespace

TEST(HeadlessConsole, PrintsHelpAndADumpThenQuits) {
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

TEST(HeadlessConsole, EndOfInputEndsLikeQuit) {
    const Outcome outcome = RunConsole("ver");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "&ver\n");
}

TEST(HeadlessConsole, TypedKeysReachInteractiveEntryAndStopRepeats) {
    // The blank line is the key that stops the endless repeat after its first run.
    const Outcome outcome = RunConsole("ver r\r\n\neb s0\n41 42\ndb s0 l 2\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(Occurrences(outcome.out, "April 2000"), 1u);
    EXPECT_NE(outcome.out.find("14000000  00:41 00:42\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("14000000:  41 42 " + std::string(42, ' ') + " AB\n"), std::string::npos)
        << outcome.out;
    EXPECT_EQ(outcome.out.substr(outcome.out.size() - 2), "&\n");
}

TEST(HeadlessConsole, ALineTypedWhileACountedRepeatRunsStopsIt) {
    LiveConsole console({"--simulate=6271"});
    console.Type("db s0 l 4 r 99999999999999999999\n");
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
    BoardProcess board(TARVIK_BOARD_BINARY, link.string());
    ASSERT_TRUE(board.Ready());
    LiveConsole console({"--serial", link.string()});
    console.Type("db 0 l ffffffff\n");
    ASSERT_TRUE(console.ReadUntil([](const std::string& out) { return out.find("\n00000040:") != std::string::npos; }));
    console.Signal(SIGINT);
    // The dump gives up and the console takes the next line.
    console.Type("db 100 l 10\n");
    ASSERT_TRUE(console.ReadUntil([](const std::string& out) { return out.find("\n00000100:") != std::string::npos; }))
        << console.Text();
    EXPECT_EQ(console.Text().find("\n00100000:"), std::string::npos) << "the dump ran on";

    console.Type("db 0 l ffffffff\n");
    ASSERT_TRUE(console.ReadUntil([](const std::string& out) { return Occurrences(out, "\n00000040:") >= 2; }));
    console.Signal(SIGINT);
    // Apart, so that the two are not merged into one pending signal.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    console.Signal(SIGINT);
    const int status = console.Finish();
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
