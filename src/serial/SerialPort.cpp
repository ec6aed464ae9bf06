#include "serial/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

constexpr size_t kReadChunk = 1024;
constexpr int kWriteMarginMs = 1000;
// How long the reader thread keeps off the tty after a caller read it: long
// enough to span the gap between one exchange and the next, short against
// every wait for bytes that no caller reads itself (an XModem answer, text
// the board sends unasked), which they reach at most this much later.
constexpr int kLeaseMs = 1;
constexpr int64_t kNanosecondsPerMs = 1'000'000;

int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct BaudSpeed {
    uint32_t baudRate;
    speed_t speed;
};
constexpr std::array<BaudSpeed, 5> kSpeeds{{
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
}};

speed_t SpeedFor(uint32_t baudRate) {
    for (const auto& row : kSpeeds)
        if (row.baudRate == baudRate) return row.speed;
    return B38400;
}

void ConfigureLine(termios& t, const LineSettings& line) {
    cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    if (line.parity != LineParity::None) {
        t.c_cflag |= PARENB;
        t.c_iflag |= INPCK;
    }
    if (line.parity == LineParity::Odd) t.c_cflag |= PARODD;
    // Linux ttys have no one-and-a-half stop bits; two is the nearest.
    if (line.stopBits != LineStopBits::One) t.c_cflag |= CSTOPB;
    if (line.flowControl == FlowHardware) t.c_cflag |= CRTSCTS;
    if (line.flowControl == FlowXonXoff) {
        t.c_iflag |= IXON | IXOFF;
        t.c_cc[VSTART] = 0x11;
        t.c_cc[VSTOP] = 0x13;
    }
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, SpeedFor(line.baudRate));
    cfsetospeed(&t, SpeedFor(line.baudRate));
}

// DTR (and RTS with it) up or down; ptys have no modem lines and refuse.
void SetModemLines(int fd, bool raise) {
    int bits = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, raise ? TIOCMBIS : TIOCMBIC, &bits);
}

std::string ErrnoText(int error) { return std::strerror(error); }

// Errors that mean the device itself is gone, not a passing fault.
bool IsHangUpError(int error) { return error == EIO || error == ENXIO || error == ENODEV; }

}  // namespace

SerialPort::SerialPort(Receiver receiver) : m_receiver(std::move(receiver)) {}

SerialPort::~SerialPort() { Close(); }

void SerialPort::SetTrace(Trace trace) {
    std::lock_guard lock(m_traceLock);
    m_trace = std::move(trace);
}

void SerialPort::TraceText(std::string_view text) {
    std::lock_guard lock(m_traceLock);
    if (m_trace) m_trace(text);
}

bool SerialPort::Open(const std::string& devicePath, const LineSettings& line, std::string& error) {
    Close();
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText(errno);
        return false;
    }
    termios t{};
    if (ioctl(fd, TIOCEXCL) != 0 || tcgetattr(fd, &t) != 0) {
        error = ErrnoText(errno);
        ::close(fd);
        return false;
    }
    ConfigureLine(t, line);
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        error = ErrnoText(errno);
        ::close(fd);
        return false;
    }
    tcflush(fd, TCIOFLUSH);
    const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        error = ErrnoText(errno);
        ::close(fd);
        return false;
    }
    {
        std::lock_guard lock(m_ioLock);
        m_fd = fd;
        m_wakeFd = wakeFd;
        m_baudRate = line.baudRate;
    }
    m_lost = false;
    m_connected = true;
    try {
        m_reader = std::thread([this] { ReaderLoop(); });
    } catch (const std::system_error& e) {
        m_connected = false;
        std::lock_guard lock(m_ioLock);
        ::close(m_fd);
        ::close(m_wakeFd);
        m_fd = m_wakeFd = -1;
        error = e.what();
        return false;
    }
    SetModemLines(fd, true);
    return true;
}

void SerialPort::Close() {
    if (!m_connected.exchange(false)) return;
    const uint64_t one = 1;
    if (::write(m_wakeFd, &one, sizeof one) < 0) TraceText("failed to wake the reader\n");
    if (m_reader.joinable()) m_reader.join();
    // A caller reading the tty sees the wake-up too and leaves.
    while (m_callersReading.load() != 0) std::this_thread::yield();
    std::lock_guard lock(m_ioLock);
    SetModemLines(m_fd, false);
    tcflush(m_fd, TCIOFLUSH);
    // Give up exclusive use before closing: a tty that another process
    // keeps open (the far end of an emulated board's pty) would otherwise
    // stay locked against the next open.
    ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    ::close(m_wakeFd);
    m_fd = m_wakeFd = -1;
}

void SerialPort::ReaderLoop() {
    std::array<pollfd, 2> fds{{{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}}};
    while (m_connected) {
        if (CallerReads()) {
            // A caller reads the tty; look again when its lease may be over.
            if (::poll(&fds[1], 1, kLeaseMs) > 0) break;
            continue;
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            TraceText("error <poll-" + std::to_string(errno) + ">\n");
            break;
        }
        if (fds[1].revents != 0) break;
        if (fds[0].revents == 0) continue;
        std::lock_guard lock(m_readLock);
        // A caller that began to wait meanwhile takes these bytes itself.
        if (CallerReads()) continue;
        // A device that hung up reports it on every poll; stop watching it.
        if (!HandOnQueued(fds[0].revents)) fds[0].fd = -1;
    }
}

bool SerialPort::CallerReads() const {
    return m_callersReading.load() != 0 || SteadyNanoseconds() < m_leaseEnd.load();
}

bool SerialPort::HandOnQueued(short events) {
    // Poll said there are bytes: one read takes them all, unless they fill
    // the buffer and more may wait.
    std::array<char, kReadChunk> buffer;
    bool received = false;
    size_t count = 0;
    do {
        count = Read(buffer.data(), buffer.size());
        if (count == 0) break;
        received = true;
        m_receiver(std::string_view(buffer.data(), count));
    } while (count == buffer.size() && m_connected);
    // A device that hung up (the far end of a pty closed, an adapter
    // unplugged) polls as ready with nothing to read.
    if (!received && (events & (POLLHUP | POLLERR | POLLNVAL))) {
        if (!m_lost.exchange(true)) TraceText("link hung up\n");
        return false;
    }
    return true;
}

bool SerialPort::ReceiveUntil(const std::function<bool()>& done, std::chrono::microseconds timeout) {
    // Counted before the first look at `done`, which takes m_readLock: from
    // then on the reader thread leaves the bytes to this caller, and what it
    // handed on before is in by that look.
    m_callersReading.fetch_add(1);
    const auto leave = [this](bool result) {
        m_leaseEnd.store(SteadyNanoseconds() + kLeaseMs * kNanosecondsPerMs);
        m_callersReading.fetch_sub(1);
        return result;
    };
    if (!m_connected.load()) return leave(done());
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::array<pollfd, 2> fds{{{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}}};
    while (true) {
        {
            std::lock_guard lock(m_readLock);
            if (done()) return leave(true);
        }
        if (m_lost.load()) return leave(false);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A wait that has run out still takes what is already queued.
        const int waitMs = static_cast<int>(std::max<int64_t>(left.count(), 0));
        if (::poll(fds.data(), fds.size(), waitMs) < 0 && errno != EINTR) {
            TraceText("error <poll-" + std::to_string(errno) + ">\n");
            return leave(done());
        }
        if (fds[1].revents != 0) return leave(done());  // closing
        if (fds[0].revents != 0) {
            std::lock_guard lock(m_readLock);
            HandOnQueued(fds[0].revents);
        }
        if (waitMs == 0) {
            std::lock_guard lock(m_readLock);
            return leave(done());
        }
    }
}

size_t SerialPort::Read(void* buffer, size_t maxCount) {
    const ssize_t count = ::read(m_fd, buffer, maxCount);
    if (count > 0) return static_cast<size_t>(count);
    if (count < 0 && errno != EAGAIN && errno != EINTR) {
        char text[32];
        std::snprintf(text, sizeof text, "error <CE-%d>\n", errno);
        TraceText(text);
    }
    return 0;
}

bool SerialPort::WaitWritable(int timeoutMs) {
    pollfd fd{m_fd, POLLOUT, 0};
    return ::poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLOUT);
}

bool SerialPort::Write(const void* bytes, size_t count) {
    std::lock_guard lock(m_ioLock);
    if (m_fd < 0 || m_lost) return false;
    // The bytes' time on the line (ten bit times each) twice over, plus a
    // margin: long enough for a slow line, short enough that a stalled
    // handshake does not hang the caller.
    const auto lineMs = static_cast<int64_t>(count) * 10 * 1000 / m_baudRate;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * lineMs + kWriteMarginMs);
    const auto* next = static_cast<const char*>(bytes);
    size_t written = 0;
    while (written < count) {
        const ssize_t n = ::write(m_fd, next + written, count - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            if (IsHangUpError(errno)) m_lost = true;
            char text[32];
            std::snprintf(text, sizeof text, "<CE-%d>\n", errno);
            TraceText(text);
            return written > 0 && !m_lost;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !WaitWritable(static_cast<int>(left.count()))) {
            char text[80];
            std::snprintf(text, sizeof text, "\nProbable Write Timeout: Total of %zu bytes sent\n", written);
            TraceText(text);
            return true;
        }
    }
    return true;
}

void SerialPort::DiscardQueues() {
    std::lock_guard lock(m_ioLock);
    if (m_fd >= 0) tcflush(m_fd, TCIOFLUSH);
}
