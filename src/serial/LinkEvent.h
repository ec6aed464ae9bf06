#pragma once
// A manual-reset event: stays set until someone resets it, so a wake-up
// that comes before the wait is not lost. The serial reader sets it; the
// waiting sender waits with a time-out and resets it.
//
// The flag is an atomic, so setting, resetting and a wait that finds the
// event set take no lock, and the reader pays for a wake-up only when the
// caller sleeps. The caller does not spin before it sleeps: a tty hands
// written bytes on through work queued on the writer's CPU, and a spinning
// caller holds that CPU while its command is still on the way.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class LinkEvent {
public:
    void Set() {
        m_set.store(true);
        // Either the sleeper sees the flag before it sleeps, or the setter
        // sees the sleeper (both are sequentially consistent); taking the
        // lock makes sure a sleeper is inside its wait before the notify.
        if (m_sleepers.load() == 0) return;
        { std::lock_guard lock(m_mutex); }
        m_changed.notify_all();
    }
    void Reset() { m_set.store(false); }
    // True when the event is set or becomes set within `timeout`.
    bool WaitFor(std::chrono::microseconds timeout) {
        if (m_set.load()) return true;
        if (timeout.count() <= 0) return false;
        m_sleepers.fetch_add(1);
        bool set;
        {
            std::unique_lock lock(m_mutex);
            set = m_changed.wait_for(lock, timeout, [this] { return m_set.load(); });
        }
        m_sleepers.fetch_sub(1);
        return set;
    }

private:
    std::atomic<bool> m_set{false};
    std::atomic<int> m_sleepers{0};
    std::mutex m_mutex;  // only for sleeping
    std::condition_variable m_changed;
};
