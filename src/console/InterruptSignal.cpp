#include "console/InterruptSignal.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

sigset_t OnlyInterrupt() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

InterruptSignal::InterruptSignal() {
    const sigset_t interrupt = OnlyInterrupt();
    if (pthread_sigmask(SIG_BLOCK, &interrupt, &m_previousMask) != 0) return;
    m_fd = signalfd(-1, &interrupt, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0) pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
}

InterruptSignal::~InterruptSignal() {
    if (m_fd < 0) return;
    // A Ctrl-C that came too late to be read is dropped rather than ending
    // the program during its own clean shutdown.
    while (Take()) {
    }
    ::close(m_fd);
    pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
}

bool InterruptSignal::Take() {
    signalfd_siginfo info;
    return m_fd >= 0 && ::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info);
}

void InterruptSignal::EndProgram() {
    std::fflush(stdout);
    std::signal(SIGINT, SIG_DFL);
    const sigset_t interrupt = OnlyInterrupt();
    pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
    ::raise(SIGINT);
    ::_exit(128 + SIGINT);  // not reached: the default action of SIGINT ends the process
}
