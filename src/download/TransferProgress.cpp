/*
 * Turns the byte counts and the elapsed time into the bar's percent and the text beside it, with
 * kilobytes of 1024 bytes.
 */
#include "download/TransferProgress.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kKilobyte = 1024.0;

}  // namespace

int TransferProgress::Percent() const {
    if (total == 0) return 0;
    // done is capped at total, so the bar stops at 100; with no total known yet the result is 0
    // rather than a division by zero.
    return static_cast<int>(std::min<uint64_t>(done, total) * 100 / total);
}

std::string TransferProgress::Text() const {
    char text[96];
    int n = std::snprintf(text, sizeof text, "%.0f KB of %.0f KB", static_cast<double>(done) / kKilobyte,
                          static_cast<double>(total) / kKilobyte);
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // Rate and time left need bytes and time to divide: 12288 bytes after 2 s give 6.0 KB/s.
    if (done != 0 && seconds > 0) {
        const double rate = static_cast<double>(done) / seconds;
        const double left = static_cast<double>(total > done ? total - done : 0) / rate;
        std::snprintf(text + n, sizeof text - static_cast<size_t>(n), ", %.1f KB/s, %.0f s left", rate / kKilobyte,
                      left);
    }
    return text;
}
