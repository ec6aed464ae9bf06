#pragma once
// The pauses and answer waits of an XModem transfer. The program paces
// with real time; tests put in a clock that does not sleep the real
// seconds of a time-out.

#include <chrono>

#include "access/Sleeper.h"
#include "serial/LinkEvent.h"

class XmodemClock : public Sleeper {
public:
    // True when the event is set or becomes set within `timeoutMs`.
    virtual bool Await(LinkEvent& event, unsigned timeoutMs) = 0;
};

class RealXmodemClock final : public XmodemClock {
public:
    void SleepMs(unsigned milliseconds) override { m_sleeper.SleepMs(milliseconds); }
    bool Await(LinkEvent& event, unsigned timeoutMs) override {
        return event.WaitFor(std::chrono::milliseconds(timeoutMs));
    }

private:
    RealSleeper m_sleeper;
};
