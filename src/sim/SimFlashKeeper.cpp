/*
 * Keeps FLASH contents through SimBoardStore, tracked by the part's change count. A background
 * thread calls KeepIfChanged every quiet interval; it copies the contents under the board's lock
 * once the count has held over a whole tick and the part is idle, and writes the copy outside that
 * lock. KeepNow writes at once under the caller's lock. Keep serialises writes and skips any copy
 * no newer than m_kept.
 */
#include "sim/SimFlashKeeper.h"

#include <vector>

#include "sim/SimFlashPart.h"

SimFlashKeeper::SimFlashKeeper(std::mutex& boardLock, const SimFlashPart& part, const SimBoardStore& store,
                               SimStateReport report, std::chrono::milliseconds quiet)
    : m_boardLock(boardLock),
      m_part(part),
      m_store(store),
      m_report(std::move(report)),
      m_quiet(quiet),
      m_kept(part.Changes()),
      m_lastSeen(m_kept),
      m_triedQuietly(m_kept),
      m_failedNow(m_kept),
      m_thread([this] { Run(); }) {}

SimFlashKeeper::~SimFlashKeeper() {
    {
        const std::lock_guard lock(m_stopLock);
        m_stopping = true;
    }
    m_stopRequested.notify_one();
    m_thread.join();
    // After the join, so this final forced keep cannot race the thread.
    KeepIfChanged(true);
}

void SimFlashKeeper::Run() {
    std::unique_lock lock(m_stopLock);
    while (!m_stopRequested.wait_for(lock, m_quiet, [this] { return m_stopping; })) {
        lock.unlock();
        KeepIfChanged(false);
        lock.lock();
    }
}

bool SimFlashKeeper::KeepNow() {
    const uint64_t changes = m_part.Changes();
    // Contents this call already failed on count as done.
    if (changes == m_failedNow) return true;
    if (Keep(m_part.Contents(), changes)) return true;
    // Also marks them as tried, so the background does not report the same failure again.
    m_failedNow = m_triedQuietly = changes;
    return false;
}

void SimFlashKeeper::KeepIfChanged(bool now) {
    std::vector<uint8_t> contents;
    uint64_t changes = 0;
    {
        const std::lock_guard board(m_boardLock);
        changes = m_part.Changes();
        // The count must match the previous tick: 5 on one tick and still 5 on the next, with the
        // part idle, is kept.
        const bool settled = changes == m_lastSeen && !m_part.Busy();
        m_lastSeen = changes;
        // A failure is tried again at the next change, not at every tick.
        if (changes == m_triedQuietly || !(now || settled)) return;
        m_triedQuietly = changes;
        contents.assign(m_part.Contents().begin(), m_part.Contents().end());
    }
    // Written outside the board's lock: the board goes on meanwhile.
    Keep(contents, changes);
}

bool SimFlashKeeper::Keep(std::span<const uint8_t> contents, uint64_t changes) {
    const std::lock_guard file(m_fileLock);
    // The counter only grows: a copy taken before a newer one was kept is old.
    if (changes <= m_kept) return true;
    if (const auto fault = m_store.KeepFlash(contents)) {
        m_report(*fault);
        return false;
    }
    m_kept = changes;
    return true;
}
