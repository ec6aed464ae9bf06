#pragma once
// Keeps a board's FLASH contents in its state folder while the board runs:
// once the part has changed and then stayed unchanged and idle for a quiet
// interval, the contents go to the folder. A program that ends without
// tidying up (killed, crashed) loses at most the last moments' writes; one
// that ends in order keeps everything, as the keeper keeps what is new when
// it goes. The part is read under the board's lock.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class SimFlashPart;

class SimFlashKeeper {
public:
    static constexpr std::chrono::milliseconds kQuiet{250};

    SimFlashKeeper(std::mutex& boardLock, const SimFlashPart& part, std::string folder,
                   std::chrono::milliseconds quiet = kQuiet);
    ~SimFlashKeeper();
    SimFlashKeeper(const SimFlashKeeper&) = delete;
    SimFlashKeeper& operator=(const SimFlashKeeper&) = delete;

private:
    void Run();
    // Keeps the contents when they changed since last kept; unless `now`,
    // only when they have not changed since `m_lastSeen` and the part is idle.
    void KeepIfChanged(bool now);

    std::mutex& m_boardLock;
    const SimFlashPart& m_part;
    const std::string m_folder;
    const std::chrono::milliseconds m_quiet;
    uint64_t m_kept;
    uint64_t m_lastSeen;
    std::mutex m_stopLock;
    std::condition_variable m_stopRequested;
    bool m_stopping = false;
    std::thread m_thread;
};
