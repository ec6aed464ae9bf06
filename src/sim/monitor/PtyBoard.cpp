#include "sim/monitor/PtyBoard.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <system_error>

namespace {

// How long output may wait for a host that does not read before it is dropped.
constexpr int kWriteStallMs = 1000;
constexpr std::chrono::milliseconds kGreetingQuietTime{300};

void CloseIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

std::unique_ptr<PtyBoard> PtyBoard::Create(ChipType chip, const MonitorOptions& options, std::string& error) {
    std::unique_ptr<PtyBoard> board(new PtyBoard(chip, options));
    if (!board->Open(error)) return nullptr;
    return board;
}

bool PtyBoard::Open(std::string& error) {
    if (!OpenTerminalPair()) {
        error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        CloseIfOpen(m_master);
        CloseIfOpen(m_slave);
        CloseIfOpen(m_wakeFd);
        return false;
    }
    m_running = true;
    try {
        m_thread = std::thread([this] { Serve(); });
    } catch (const std::system_error& e) {
        m_running = false;
        error = e.what();
        return false;
    }
    return true;
}

bool PtyBoard::OpenTerminalPair() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return false;
    const char* name = ptsname(m_master);
    if (!name) return false;
    m_path = name;
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    if (m_slave < 0 || tcgetattr(m_slave, &t) != 0) return false;
    // Raw from the start: a cooked pty would echo the banner back as input.
    cfmakeraw(&t);
    if (tcsetattr(m_slave, TCSANOW, &t) != 0) return false;
    // Packet mode tells the board when a host flushes the line, as every
    // host does when it opens the port: that is when the board greets it.
    int packetMode = 1;
    if (::ioctl(m_master, TIOCPKT, &packetMode) != 0) return false;
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return m_wakeFd >= 0 && fcntl(m_master, F_SETFL, O_NONBLOCK) == 0;
}

PtyBoard::~PtyBoard() {
    if (m_running.exchange(false)) {
        // Adding 1 to an eventfd's counter cannot fail short of its limit;
        // without the wake-up the thread would never end.
        const uint64_t one = 1;
        if (::write(m_wakeFd, &one, sizeof one) < 0) std::terminate();
        m_thread.join();
    }
    CloseIfOpen(m_master);
    CloseIfOpen(m_slave);
    CloseIfOpen(m_wakeFd);
}

bool PtyBoard::Stopped(int ms) {
    pollfd wake{m_wakeFd, POLLIN, 0};
    return ::poll(&wake, 1, ms) > 0 || !m_running;
}

bool PtyBoard::Send(const std::vector<MonitorOutput>& output) {
    for (const MonitorOutput& piece : output) {
        if (piece.delayMs != 0 && Stopped(static_cast<int>(piece.delayMs))) return false;
        size_t sent = 0;
        while (sent < piece.bytes.size()) {
            const ssize_t n = ::write(m_master, piece.bytes.data() + sent, piece.bytes.size() - sent);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) return true;
            std::array<pollfd, 2> fds{{{m_master, POLLOUT, 0}, {m_wakeFd, POLLIN, 0}}};
            if (::poll(fds.data(), fds.size(), kWriteStallMs) <= 0) break;  // nobody reads: drop it
            if (fds[1].revents != 0) return false;
        }
    }
    return true;
}

void PtyBoard::Serve() {
    using Clock = std::chrono::steady_clock;
    if (!Send(m_monitor.Start())) return;
    std::array<char, 512> buffer;
    std::array<pollfd, 2> fds{{{m_master, POLLIN, 0}, {m_wakeFd, POLLIN, 0}}};
    // A host that has just opened the line is greeted with the banner once
    // it has been quiet for a moment, so the greeting reaches its terminal
    // rather than the replies of its connection handshake.
    std::optional<Clock::time_point> greetAt;
    while (m_running) {
        // The monitor may want to act on its own: a download waiting to start.
        const std::optional<Clock::time_point> actAt = m_monitor.NextAction();
        std::optional<Clock::time_point> wakeAt = greetAt;
        if (actAt && (!wakeAt || *actAt < *wakeAt)) wakeAt = actAt;
        int timeoutMs = -1;
        if (wakeAt) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*wakeAt - Clock::now()).count();
            timeoutMs = static_cast<int>(std::max<long long>(left, 0));
        }
        const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (ready == 0) {
            if (actAt && Clock::now() >= *actAt) {
                if (!Send(m_monitor.Act())) return;
                continue;
            }
            greetAt.reset();
            if (!Send(m_monitor.Start())) return;
            continue;
        }
        if (fds[1].revents != 0) return;
        const ssize_t n = ::read(m_master, buffer.data(), buffer.size());
        if (n < 0 && errno != EAGAIN && errno != EINTR) return;
        if (n <= 0) continue;
        // In packet mode every read starts with a status byte.
        const auto status = static_cast<unsigned char>(buffer[0]);
        if (status != TIOCPKT_DATA) {
            if (status & (TIOCPKT_FLUSHREAD | TIOCPKT_FLUSHWRITE)) greetAt = Clock::now() + kGreetingQuietTime;
            continue;
        }
        if (greetAt) greetAt = Clock::now() + kGreetingQuietTime;
        if (!Send(m_monitor.Receive(std::string_view(buffer.data() + 1, static_cast<size_t>(n - 1))))) return;
    }
}
