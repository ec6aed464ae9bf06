#pragma once
// The PCI side of the board's resident monitor: the download handshake.
// After the host announces a download in mailbox 6 and the IOP comes out of
// reset, the monitor reports ready (44444444h in mailbox 6) once its start-up
// time has passed; when the host then writes the start request, it records
// that the program at the entry point (mailbox 7) was started.
//
// Time comes from a clock the tests can replace, so a slow monitor can be
// tried without waiting for it. Runs under the board's lock, from the chip's
// PCI-side register hooks.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class SimBoard;

class SimDownloadMonitor {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kDefaultStartUp{400};

    explicit SimDownloadMonitor(SimBoard& board);

    void SetStartUpTime(std::chrono::milliseconds time) { m_startUp = time; }
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // The entry point of the last program started, if any.
    std::optional<uint32_t> StartedEntry() const { return m_startedEntry; }
    unsigned Starts() const { return m_starts; }

    // The chip's hooks.
    void PciWrote(uint32_t offset);
    void BeforePciRead();

private:
    uint32_t Mailbox(uint32_t n) const;

    SimBoard& m_board;
    Clock m_clock = [] { return std::chrono::steady_clock::now(); };
    std::chrono::milliseconds m_startUp = kDefaultStartUp;
    bool m_announced = false;
    bool m_inReset = false;
    bool m_ready = false;
    std::optional<std::chrono::steady_clock::time_point> m_readyAt;
    std::optional<uint32_t> m_startedEntry;
    unsigned m_starts = 0;
};
