// tarvik --console end to end: a script on standard input, the console's
// rows on standard output.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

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
