#pragma once
// An emulated board on a pseudo-terminal: the monitor answers whatever a
// program writes to the pty's device path, on a thread of its own. The
// host side opens the path like any serial device, so the real termios
// path is used. The board keeps the terminal side open itself, so hosts
// can connect and disconnect as often as they like.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "serial/SerialChipAccess.h"
#include "sim/monitor/BoardMonitor.h"

class PtyBoard : public LocalBoard {
public:
    // Creates the pty, prints the banner into it and starts serving; null
    // with `error` set when the pty cannot be made.
    static std::unique_ptr<PtyBoard> Create(ChipType chip, const MonitorOptions& options, std::string& error);
    ~PtyBoard() override;
    PtyBoard(const PtyBoard&) = delete;
    PtyBoard& operator=(const PtyBoard&) = delete;

    std::string DevicePath() const override { return m_path; }
    BoardMonitor& Monitor() { return m_monitor; }

private:
    PtyBoard(ChipType chip, const MonitorOptions& options) : m_monitor(chip, options) {}
    bool Open(std::string& error);
    bool OpenTerminalPair();
    void Serve();
    // Writes the monitor's output, pausing where it asks; false when the
    // board is being stopped.
    bool Send(const std::vector<MonitorOutput>& output);
    // Waits up to `ms` for the stop signal; true when it came.
    bool Stopped(int ms);

    BoardMonitor m_monitor;
    std::string m_path;
    int m_master = -1;
    int m_slave = -1;  // kept open so a host's disconnect is not a hang-up
    int m_wakeFd = -1;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};
