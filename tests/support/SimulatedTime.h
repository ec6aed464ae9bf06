#pragma once
// A sleeper whose sleeps pass the simulated board's time instead of real
// time: hand Clock() to the simulated monitor and its start-up takes no
// real seconds.

#include <chrono>
#include <functional>
#include <vector>

#include "access/Sleeper.h"

class SimulatedTime : public Sleeper {
public:
    void SleepMs(unsigned milliseconds) override {
        waits.push_back(milliseconds);
        now += std::chrono::milliseconds(milliseconds);
        if (afterSleep) afterSleep();
    }
    std::function<std::chrono::steady_clock::time_point()> Clock() {
        return [this] { return now; };
    }

    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    std::vector<unsigned> waits;
    std::function<void()> afterSleep;  // what the user does meanwhile
};
