#include "serial/LinkEvent.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>

void LinkEvent::Set() {
    Flag().store(1);
    // Either the sleeper sees the flag before it sleeps, or the setter sees
    // the sleeper (both are sequentially consistent); a sleeper that has not
    // reached the kernel yet finds the word changed and does not sleep.
    if (m_sleepers.load() != 0) syscall(SYS_futex, &m_set, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

bool LinkEvent::WaitFor(std::chrono::microseconds timeout) {
    using Clock = std::chrono::steady_clock;
    if (Flag().load() != 0) return true;
    if (timeout.count() <= 0) return false;
    const auto deadline = Clock::now() + timeout;
    m_sleepers.fetch_add(1);
    while (Flag().load() == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        const timespec wait{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
        // Returns at a wake-up, a signal, a time-out or when the word is no
        // longer 0; the loop looks again in every case.
        syscall(SYS_futex, &m_set, FUTEX_WAIT_PRIVATE, 0u, &wait, nullptr, 0);
    }
    m_sleepers.fetch_sub(1);
    return Flag().load() != 0;
}
