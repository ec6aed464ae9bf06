#include "sim/SimFlashKeeper.h"

#include <vector>

#include "sim/SimBoardState.h"
#include "sim/SimFlashPart.h"

SimFlashKeeper::SimFlashKeeper(std::mutex& boardLock, const SimFlashPart& part, std::string folder,
                               std::chrono::milliseconds quiet)
    : m_boardLock(boardLock),
      m_part(part),
      m_folder(std::move(folder)),
      m_quiet(quiet),
      m_kept(part.Changes()),
      m_lastSeen(m_kept),
      m_thread([this] { Run(); }) {}

SimFlashKeeper::~SimFlashKeeper() {
    {
        const std::lock_guard lock(m_stopLock);
        m_stopping = true;
    }
    m_stopRequested.notify_one();
    m_thread.join();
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

void SimFlashKeeper::KeepIfChanged(bool now) {
    std::vector<uint8_t> contents;
    uint64_t changes = 0;
    {
        const std::lock_guard board(m_boardLock);
        changes = m_part.Changes();
        const bool settled = changes == m_lastSeen && !m_part.Busy();
        m_lastSeen = changes;
        if (changes == m_kept || !(now || settled)) return;
        contents.assign(m_part.Contents().begin(), m_part.Contents().end());
    }
    // Written outside the board's lock: the board goes on meanwhile. A
    // failure (a folder gone) is tried again at the next change, not at
    // every tick.
    KeepFlash(m_folder, contents);
    m_kept = changes;
}
