// The port on a bare pty pair: what it programs into the tty, how it
// reads, and how it copes with the far end going away.

#include "serial/SerialPort.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A pty whose far end the test holds: `master` is the board's side, `slave`
// a second descriptor of the port's tty for looking at its settings.
struct PtyPair {
    PtyPair() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        path = ptsname(master);
        slave = open(path.c_str(), O_RDWR | O_NOCTTY);
    }
    ~PtyPair() {
        if (master >= 0) close(master);
        close(slave);
    }
    termios Settings() const {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
    int master = -1;
    int slave = -1;
    std::string path;
};

struct Received {
    void Add(std::string_view bytes) {
        std::lock_guard lock(m);
        text += bytes;
    }
    std::string Wait(size_t size) {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard lock(m);
                if (text.size() >= size) return text;
            }
            std::this_thread::sleep_for(5ms);
        }
        std::lock_guard lock(m);
        return text;
    }
    bool Has(std::string_view wanted) {
        std::lock_guard lock(m);
        return text.find(wanted) != std::string::npos;
    }
    std::mutex m;
    std::string text;
};

TEST(SerialPort, ProgramsTheLineSettingsIntoTheTty) {
    PtyPair pty;
    SerialPort port([](std::string_view) {});
    std::string error;
    ASSERT_TRUE(port.Open(pty.path, {1, 9600, LineParity::Odd, LineStopBits::OneAndHalf, FlowHardware}, error));
    termios t = pty.Settings();
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(t.c_cflag & PARODD);  // a pty keeps no parity enable bit; the odd bit shows
    EXPECT_TRUE(t.c_iflag & INPCK);
    EXPECT_TRUE(t.c_cflag & CSTOPB);  // one and a half becomes two
    EXPECT_TRUE(t.c_cflag & CRTSCTS);
    EXPECT_FALSE(t.c_iflag & IXON);
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));

    ASSERT_TRUE(port.Open(pty.path, {1, 115200, LineParity::None, LineStopBits::One, FlowXonXoff}, error));
    t = pty.Settings();
    EXPECT_EQ(cfgetospeed(&t), B115200);
    EXPECT_FALSE(t.c_cflag & (PARODD | CSTOPB | CRTSCTS));
    EXPECT_FALSE(t.c_iflag & INPCK);
    EXPECT_TRUE(t.c_iflag & IXON);
    EXPECT_TRUE(t.c_iflag & IXOFF);
}

TEST(SerialPort, TheReaderHandsOnWhatArrivesAndWritesGoOut) {
    PtyPair pty;
    Received received;
    SerialPort port([&received](std::string_view bytes) { received.Add(bytes); });
    std::string error;
    ASSERT_TRUE(port.Open(pty.path, {}, error));
    ASSERT_EQ(write(pty.master, "hello", 5), 5);
    EXPECT_EQ(received.Wait(5), "hello");
    ASSERT_TRUE(port.Write("abc", 3));
    char buffer[8] = {};
    EXPECT_EQ(read(pty.master, buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Write("x", 1));
}

TEST(SerialPort, AFarEndThatHangsUpIsTracedOnce) {
    auto pty = std::make_unique<PtyPair>();
    std::mutex lock;
    std::string trace;
    SerialPort port([](std::string_view) {});
    port.SetTrace([&](std::string_view text) {
        std::lock_guard guard(lock);
        trace += text;
    });
    std::string error;
    ASSERT_TRUE(port.Open(pty->path, {}, error));
    close(pty->slave);  // only the port holds the tty now
    close(pty->master);
    pty->master = -1;
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(5ms);
        std::lock_guard guard(lock);
        if (!trace.empty()) break;
    }
    std::this_thread::sleep_for(20ms);
    {
        std::lock_guard guard(lock);
        EXPECT_EQ(trace, "link hung up\n");
    }
    port.Close();
    pty->slave = open("/dev/null", O_RDONLY);  // for the pair's destructor
}

// A caller waiting for bytes and the reader thread share the tty: whichever
// reads, every byte reaches the receiver once and in order, and a caller
// never waits for bytes the reader handed on just before it looked.
TEST(SerialPort, ACallerAndTheReaderHandOnEveryByteInOrder) {
    PtyPair pty;
    Received received;
    SerialPort port([&received](std::string_view bytes) { received.Add(bytes); });
    std::string error;
    ASSERT_TRUE(port.Open(pty.path, {}, error));
    std::string expected;
    for (int i = 0; i < 60; ++i) {
        const std::string piece = "<" + std::to_string(i) + ">";
        expected += piece;
        // Now before the caller looks (the reader thread may take it), now
        // while it waits, now after the reader thread took the tty back.
        if (i % 3 == 2) std::this_thread::sleep_for(30ms);
        std::thread board;
        if (i % 3 == 1)
            board = std::thread([&] { ASSERT_EQ(write(pty.master, piece.data(), piece.size()), static_cast<ssize_t>(piece.size())); });
        else
            ASSERT_EQ(write(pty.master, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
        EXPECT_TRUE(port.ReceiveUntil([&] { return received.Has(piece); }, 5s)) << piece;
        if (board.joinable()) board.join();
    }
    EXPECT_EQ(received.Wait(expected.size()), expected);
    // Text the board sends unasked after the last exchange reaches the
    // receiver without anyone waiting for it.
    ASSERT_EQ(write(pty.master, "tail", 4), 4);
    EXPECT_EQ(received.Wait(expected.size() + 4), expected + "tail");
}

TEST(SerialPort, ClosingEndsACallersWait) {
    PtyPair pty;
    SerialPort port([](std::string_view) {});
    std::string error;
    ASSERT_TRUE(port.Open(pty.path, {}, error));
    auto waiting = std::async(std::launch::async, [&port] { return port.ReceiveUntil([] { return false; }, 60s); });
    std::this_thread::sleep_for(20ms);
    port.Close();
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
    EXPECT_FALSE(port.ReceiveUntil([] { return false; }, 1s));
}

TEST(SerialPort, OnlyTtysOpen) {
    SerialPort port([](std::string_view) {});
    std::string error;
    EXPECT_FALSE(port.Open("/dev/null", {}, error));
    EXPECT_EQ(error, "Inappropriate ioctl for device");
    EXPECT_FALSE(port.IsOpen());
}

}  // namespace
