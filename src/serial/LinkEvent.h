#pragma once
// A manual-reset event: stays set until someone resets it, so a wake-up
// that comes before the wait is not lost. The serial reader sets it; the
// waiting sender waits with a time-out and resets it.
//
// The event is one word the kernel can wait on (a Linux futex): setting,
// resetting and a wait that finds the event set take no system call, a
// sleeping caller costs the reader one wake-up and nothing else. The caller
// does not spin before it sleeps: a tty hands written bytes on through work
// queued on the writer's CPU, and a spinning caller would hold that CPU
// while its command is still on the way.

#include <atomic>
#include <chrono>
#include <cstdint>

class LinkEvent {
public:
    void Set();
    void Reset() { Flag().store(0); }
    bool IsSet() { return Flag().load() != 0; }
    // True when the event is set or becomes set within `timeout`.
    bool WaitFor(std::chrono::microseconds timeout);

private:
    std::atomic_ref<uint32_t> Flag() { return std::atomic_ref<uint32_t>(m_set); }

    alignas(std::atomic_ref<uint32_t>::required_alignment) uint32_t m_set = 0;  // the futex word: 1 while set
    std::atomic<int> m_sleepers{0};
};
