#pragma once
// Waits of device sequences go through this, so tests can record them
// instead of sleeping and the simulator can advance its own time.

#include <chrono>
#include <thread>

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void SleepMs(unsigned milliseconds) = 0;
};

class RealSleeper : public Sleeper {
public:
    void SleepMs(unsigned milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};
