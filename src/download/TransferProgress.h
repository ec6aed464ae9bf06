#pragma once
// The progress line of a transfer: bytes done of the total, throughput and
// time left, from the time the transfer has taken so far.

#include <chrono>
#include <cstdint>
#include <string>

struct TransferProgress {
    uint64_t done = 0;
    uint64_t total = 0;
    std::chrono::milliseconds elapsed{0};

    // 0 to 100.
    int Percent() const;
    // "12 KB of 64 KB, 6.2 KB/s, 9 s left"; throughput and time left once
    // there is something to measure.
    std::string Text() const;
};
