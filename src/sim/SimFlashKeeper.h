#pragma once
// Keeps a board's FLASH contents in its state folder. Two moments keep them:
// - at once, when the board says so (KeepNow): before a programmer is told
//   the FLASH is programmed, so that what it reports as done is on the disk
//   and a failure to keep it fails the programming;
// - in the background, once the part has changed and then stayed unchanged
//   and idle for a quiet interval, for writes nobody reports on (a console
//   command), and when the keeper goes.
// A program that ends without tidying up (killed, crashed) loses at most
// the last moments' writes of that second kind. The part is read under the
// board's lock; a failure to keep is reported once per change.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "sim/SimBoardState.h"

class SimFlashPart;

class SimFlashKeeper {
public:
    static constexpr std::chrono::milliseconds kQuiet{250};

    SimFlashKeeper(std::mutex& boardLock, const SimFlashPart& part, const SimBoardStore& store, SimStateReport report,
                   std::chrono::milliseconds quiet = kQuiet);
    ~SimFlashKeeper();
    SimFlashKeeper(const SimFlashKeeper&) = delete;
    SimFlashKeeper& operator=(const SimFlashKeeper&) = delete;

    // Keeps the contents when they changed since last kept; the caller holds
    // the board's lock. False when they could not be kept; contents whose
    // failure was already reported this way count as done, so that one
    // failure fails one operation rather than every later one.
    bool KeepNow();

private:
    void Run();
    // Keeps the contents when they changed since last kept; unless `now`,
    // only when they have not changed since `m_lastSeen` and the part is idle.
    void KeepIfChanged(bool now);
    // Writes `contents`, the part after `changes` changes, unless something
    // as new is kept already; false (reported) when it could not be kept.
    bool Keep(std::span<const uint8_t> contents, uint64_t changes);

    std::mutex& m_boardLock;
    const SimFlashPart& m_part;
    const SimBoardStore& m_store;
    const SimStateReport m_report;
    const std::chrono::milliseconds m_quiet;
    std::mutex m_fileLock;  // one writer at a time, and m_kept
    uint64_t m_kept;
    uint64_t m_lastSeen;
    // Under the board's lock: the contents last tried, and those KeepNow could not keep.
    uint64_t m_triedQuietly;
    uint64_t m_failedNow;
    std::mutex m_stopLock;
    std::condition_variable m_stopRequested;
    bool m_stopping = false;
    std::thread m_thread;
};
