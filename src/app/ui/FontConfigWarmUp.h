#pragma once
// Before a window can lay out its first line of text, the toolkit reads the
// system's font configuration through the font configuration library: a few
// milliseconds of parsing, once per process. A FontConfigWarmUp reads it on
// another processor while the main thread sets up the application and builds
// what measures no text, so that the toolkit finds it read. It does nothing
// when the toolkit does not use that library or the machine has a single
// processor to run on; the toolkit then reads the configuration itself.

#include <thread>

class FontConfigWarmUp {
public:
    // Starts reading.
    FontConfigWarmUp();
    // Waits until the reading is over; later calls return at once.
    void Wait();
    ~FontConfigWarmUp() { Wait(); }

    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

private:
    std::thread m_thread;
};
