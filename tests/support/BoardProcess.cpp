/*
 * Runs the board program as a child process serving a 6273 at the given link, with the child's
 * stdout sent to /dev/null. The constructor polls up to 200 times, 10 ms apart, about 2 s, for the
 * link to appear, and returns either way. The destructor sends SIGTERM and waits for the child.
 */
#include "support/BoardProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

constexpr int kStartPolls = 200;
constexpr auto kStartPoll = std::chrono::milliseconds(10);

}  // namespace

BoardProcess::BoardProcess(const std::string& boardBinary, const std::string& link, std::vector<std::string> options)
    : m_link(link) {
    std::vector<std::string> args{boardBinary, "--chip", "6273", "--link", link};
    args.insert(args.end(), options.begin(), options.end());
    m_pid = ::fork();
    // Child side: if execv returns, _exit(127) ends the child without running the test process's
    // exit handlers.
    if (m_pid == 0) {
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::freopen("/dev/null", "w", stdout);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    for (int i = 0; i < kStartPolls && !Ready(); ++i) std::this_thread::sleep_for(kStartPoll);
}

BoardProcess::~BoardProcess() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
}

bool BoardProcess::Ready() const { return std::filesystem::exists(m_link); }
