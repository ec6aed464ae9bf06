#pragma once
// A manual-reset event: stays set until someone resets it, so a wake-up
// that comes before the wait is not lost. The serial reader sets it; the
// waiting sender waits with a time-out and resets it.

#include <chrono>
#include <condition_variable>
#include <mutex>

class LinkEvent {
public:
    void Set() {
        {
            std::lock_guard lock(m_mutex);
            m_set = true;
        }
        m_changed.notify_all();
    }
    void Reset() {
        std::lock_guard lock(m_mutex);
        m_set = false;
    }
    // True when the event is set or becomes set within `timeout`.
    bool WaitFor(std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [this] { return m_set; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};
