#pragma once
// The board monitor's FLASH service, as the host reaches it over the
// mailboxes and the PCI-to-local doorbell: on the request word it answers
// with the address of its buffer in local RAM; on the program code it
// writes the buffer into the FLASH part with the part's own command cycles
// (erasing what the part needs first); on the read code it copies the FLASH
// into the buffer. Either ends with the completion word and the result.
// A service that never finishes can be injected for the host's long wait.
//
// The work is a job that moves on from the chip's PCI-side register hooks,
// which run under the board's lock: each step goes as far as it can without
// waiting and returns while the part erases, so the lock is never held
// across an erase and the host reaches the board meanwhile (it sees the
// job finish by polling the mailboxes). An erase that takes longer than
// the service allows fails the job; time comes from a clock the tests can
// replace.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "sim/SimFlashPart.h"

class SimBoard;

class SimFlashService {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr uint32_t kBufferAddress = 0x00080000;  // in the board's RAM
    static constexpr uint32_t kFailure = 1;
    static constexpr std::chrono::milliseconds kEraseWaitLimit{2000};

    SimFlashService(SimBoard& board, std::shared_ptr<SimFlashPart> part, uint32_t flashBase);

    // The service answers requests but never reports the work done.
    void SetNeverFinishes(bool never) { m_neverFinishes = never; }
    // The service does not answer at all (a monitor without it).
    void SetAbsent(bool absent) { m_absent = absent; }
    // The monitor resets once it has programmed the FLASH for the host and
    // answers again only after `time`; by default it keeps running.
    void SetRestartAfterProgramming(std::optional<std::chrono::milliseconds> time) { m_restartTime = time; }
    static constexpr std::chrono::hours kNeverAgain{24 * 365};
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // The chip's hooks; the caller holds the board's lock.
    void PciWrote(uint32_t offset);
    void BeforePciRead() { Step(); }

    // Erases what `count` bytes at FLASH `offset` need and programs them from
    // local address `source`, by the command cycles of `part`, for the
    // board's own monitor. `lock` holds the board's lock; it is let go while
    // the part erases. True when the FLASH then holds the bytes; false too
    // when the service is busy with the host's work.
    bool Program(std::unique_lock<std::mutex>& lock, uint32_t source, uint32_t offset, uint32_t count,
                 const FlashPart& part);
    const FlashPart& Part() const { return m_part->Part(); }
    // A job is under way.
    bool Working() const { return m_job.has_value(); }

private:
    enum class Phase : uint8_t { Erase, Program, Read };
    struct Job {
        Phase phase = Phase::Read;
        const FlashPart* part = nullptr;  // programming only
        uint32_t local = 0;               // local address of the data to program, or of the buffer to fill
        uint32_t offset = 0;              // in the FLASH
        uint32_t count = 0;
        bool forHost = false;             // the host waits for the completion word
        uint32_t nextErase = 0; // sector (or, for a whole-chip part, 0 for the one chip erase)
        uint32_t endErase = 0;
        std::optional<std::chrono::steady_clock::time_point> eraseDeadline;  // set while an erase runs
    };

    uint32_t Mailbox(uint32_t n) const;
    void SetMailbox(uint32_t n, uint32_t value);
    bool InFlash(uint32_t offset, uint32_t count) const;
    bool StartProgram(uint32_t source, uint32_t offset, uint32_t count, const FlashPart& part, bool forHost);
    // Moves the job on until it has to wait for the part, or ends it.
    void Step();
    // True once every erase the job needs is over; false while the part
    // erases, or when the job ended because an erase never finished.
    bool Erased(Job& job);
    void StartErase(Job& job);
    bool ProgramAll(const Job& job);
    bool ReadAll(const Job& job);
    // Ends the job; the host's is reported in the mailboxes.
    void Finish(bool done);
    bool Restarting();
    void Report(bool done);
    void Cycle(uint32_t base, uint8_t command);

    SimBoard& m_board;
    std::shared_ptr<SimFlashPart> m_part;
    uint32_t m_flashBase;
    Clock m_clock = [] { return std::chrono::steady_clock::now(); };
    bool m_neverFinishes = false;
    bool m_absent = false;
    std::optional<std::chrono::milliseconds> m_restartTime;
    std::optional<std::chrono::steady_clock::time_point> m_backAt;  // when a restarting monitor answers again
    bool m_answered = false;  // a request was answered; the next ring is the work
    std::optional<Job> m_job;
    bool m_lastDone = false;  // how the last job ended
};
