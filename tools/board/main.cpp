// tarvik-board: serves an emulated board on a pseudo-terminal until
// SIGINT or SIGTERM, for connecting Tarvik (or a terminal program) to it.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "sim/SimBoardState.h"
#include "sim/monitor/PtyBoard.h"
#include "BoardCommandLine.h"

namespace {

// Replaces an old symlink at `link`, but never anything else.
bool MakeLink(const std::string& target, const std::string& link) {
    struct stat info {};
    if (lstat(link.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode)) {
            std::fprintf(stderr, "tarvik-board: %s exists and is not a symbolic link\n", link.c_str());
            return false;
        }
        unlink(link.c_str());
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        std::fprintf(stderr, "tarvik-board: cannot link %s: %s\n", link.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = ParseBoardCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "tarvik-board: %s\n%s", parsed.error.c_str(), BoardUsageText().c_str());
        return 2;
    }
    BoardCommandLine options = *parsed.options;
    options.monitor.stateReport = [](const std::string& message) {
        std::fprintf(stderr, "tarvik-board: %s\n", message.c_str());
    };
    if (options.help) {
        std::fputs(BoardUsageText().c_str(), stdout);
        return 0;
    }

    // The signals are taken by sigwait below; block them before the board's
    // thread starts so that it inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (!options.monitor.stateDir.empty()) {
        if (const auto fault = PrepareStateFolder(options.monitor.stateDir)) {
            std::fprintf(stderr, "tarvik-board: --sim-state: %s\n", fault->c_str());
            return 1;
        }
    }
    std::string error;
    auto board = PtyBoard::Create(options.chip, options.monitor, error);
    if (!board) {
        std::fprintf(stderr, "tarvik-board: %s\n", error.c_str());
        return 1;
    }
    if (!options.link.empty() && !MakeLink(board->DevicePath(), options.link)) return 1;
    std::printf("%s\n", board->DevicePath().c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    if (!options.link.empty()) unlink(options.link.c_str());
    return 0;
}
