#pragma once
// An XModem clock for tests: pauses are recorded, not slept; a wait ends as
// soon as the board answers, and a wait for an answer that never comes
// lasts `silentWaitMs` instead of its nominal time. `deafWaits` makes the
// next waits return at once as if nothing came.

#include <algorithm>
#include <chrono>
#include <vector>

#include "serial/XmodemClock.h"

class FastXmodemClock : public XmodemClock {
public:
    explicit FastXmodemClock(unsigned silentWaitMs = 2000) : m_silentWaitMs(silentWaitMs) {}

    void SleepMs(unsigned milliseconds) override { pauses.push_back(milliseconds); }
    bool Await(LinkEvent& event, unsigned timeoutMs) override {
        waits.push_back(timeoutMs);
        if (deafWaits > 0) {
            --deafWaits;
            return false;
        }
        return event.WaitFor(std::chrono::milliseconds(std::min(timeoutMs, m_silentWaitMs)));
    }

    std::vector<unsigned> pauses;
    std::vector<unsigned> waits;
    unsigned deafWaits = 0;

private:
    unsigned m_silentWaitMs;
};
