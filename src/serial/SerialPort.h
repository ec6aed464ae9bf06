#pragma once
// One open tty and its reader thread. The tty is opened exclusively in raw
// 8-bit mode with the line settings; the reader thread waits in poll() for
// bytes (or for the wake-up that closing sends), reads what is queued and
// hands each read to the receiver. A caller that waits for an answer may
// read the tty itself instead (ReceiveUntil): the bytes still reach the same
// receiver in the order they came, and the answer reaches the caller without
// a second thread's wake-up in between. Writes may come from any thread; a
// write goes out whole before the next one starts.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "serial/LineSettings.h"

class SerialPort {
public:
    using Receiver = std::function<void(std::string_view bytes)>;
    using Trace = std::function<void(std::string_view text)>;

    explicit SerialPort(Receiver receiver);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens and configures the device and starts the reader. On failure the
    // port stays closed and `error` says why.
    bool Open(const std::string& devicePath, const LineSettings& line, std::string& error);
    // Ends the reader and waits for it, drops DTR, discards both queues and
    // closes the device. Does nothing when the port is not open.
    void Close();
    bool IsOpen() const { return m_connected.load(); }
    // True once the device hung up (the far end of a pty closed, a USB
    // adapter unplugged) while open; stays true until the port is opened
    // again. Writes to a lost device fail.
    bool IsLost() const { return m_lost.load(); }

    // False only when the write could not be started; a write that runs
    // into its time-out is traced and still counts as done.
    bool Write(const void* bytes, size_t count);
    // What is queued, up to `maxCount` bytes; never waits. 0 when nothing
    // is queued or on error.
    size_t Read(void* buffer, size_t maxCount);
    // The calling thread reads the tty and hands what it reads to the
    // receiver until `done` holds or `timeout` has passed; `done` is asked
    // before every wait, with no read in progress. Meanwhile, and for a
    // moment after, the reader thread keeps off the tty, so that a caller
    // exchanging command after command wakes no one. True when `done` held.
    bool ReceiveUntil(const std::function<bool()>& done, std::chrono::microseconds timeout);
    // Discards everything in both queues.
    void DiscardQueues();

    // Developer trace of port errors; nothing is traced without one.
    void SetTrace(Trace trace);

private:
    void ReaderLoop();
    // True while a caller reads the tty or its lease has not run out.
    bool CallerReads() const;
    // With m_readLock held: reads what is queued and hands it on; notes a
    // hang-up when poll reported one and nothing came. False once the device
    // is lost.
    bool HandOnQueued(short events);
    void TraceText(std::string_view text);
    bool WaitWritable(int timeoutMs);

    Receiver m_receiver;
    std::mutex m_traceLock;
    Trace m_trace;

    std::mutex m_ioLock;  // whole writes; the descriptor's life
    int m_fd = -1;
    int m_wakeFd = -1;
    uint32_t m_baudRate = 38400;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_lost{false};
    // One read and its hand-on at a time, so the receiver gets the bytes in
    // the order they came whichever thread reads them.
    std::mutex m_readLock;
    std::atomic<int> m_callersReading{0};
    std::atomic<int64_t> m_leaseEnd{0};  // steady clock, nanoseconds
    std::thread m_reader;
};
