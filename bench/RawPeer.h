#pragma once
// A pty pair with a peer that answers every frame with one fixed reply: the
// floor a serial exchange is measured against. The peer is a thread, or a
// process of its own where the board it stands in for is one.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "serial/IopFrames.h"

// The baseline: the same frames over a raw pty pair, answered by a peer
// that sends a fixed reply for every frame; no reader thread, no routing.
class RawPeer {
public:
    enum Peer { PeerThread, PeerProcess };

    explicit RawPeer(std::string reply, Peer peer = PeerThread) : m_reply(std::move(reply)) {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(m_master);
        unlockpt(m_master);
        m_host = open(ptsname(m_master), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(m_host, &t);
        cfmakeraw(&t);
        tcsetattr(m_host, TCSANOW, &t);
        if (peer == PeerThread) {
            m_thread = std::thread([this] { Serve(); });
            return;
        }
        // The child only polls, reads and writes, which is safe after a
        // fork from a threaded program.
        m_child = fork();
        if (m_child == 0) {
            close(m_host);
            Serve();
            _exit(0);
        }
        if (m_child < 0) std::abort();
    }
    ~RawPeer() {
        close(m_host);  // the peer's read ends
        if (m_thread.joinable()) m_thread.join();
        if (m_child > 0) waitpid(m_child, nullptr, 0);
        close(m_master);
    }
    void RoundTrip(const std::string& frame) {
        Write(m_host, frame);
        ReadFrame(m_host, iop::kCr);
    }

private:
    static void Write(int fd, const std::string& bytes) {
        if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    }
    // Reads until a read ends with `end`; frames come one at a time.
    static bool ReadFrame(int fd, char end) {
        char buffer[64];
        ssize_t n = 0;
        do {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 1000) <= 0 || (n = read(fd, buffer, sizeof buffer)) <= 0) return false;
        } while (buffer[n - 1] != end);
        return true;
    }
    void Serve() {
        while (ReadFrame(m_master, iop::kCr)) Write(m_master, m_reply);
    }
    std::string m_reply;
    int m_master = -1;
    int m_host = -1;
    std::thread m_thread;
    pid_t m_child = -1;
};
