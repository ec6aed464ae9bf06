/*
 * Implements an opt-in start-up measurement: when the probe variable is set, a filter object on
 * the main window waits for its first exposure, prints one line, with the elapsed milliseconds
 * when the variable holds a start time, and ends the event loop with code 0. The filter object is
 * a child of the window, so it is deleted along with it.
 */
#include "app/ui/StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr char kProbeVariable[] = "TARVIK_STARTUP_PROBE";

using Micros = std::chrono::microseconds;

// The start time the probe's value gives, in microseconds since the epoch.
std::optional<Micros> StartTime(const char* probe) {
    char* end = nullptr;
    const unsigned long long micros = std::strtoull(probe, &end, 10);
    // Rejects an empty or partly numeric value and the values 0 and 1; the caller handles 1 as the
    // untimed case before this is reached.
    if (end == probe || *end != '\0' || micros <= 1) return std::nullopt;
    return Micros(micros);
}

class FirstExposure : public QObject {
public:
    FirstExposure(QWindow* window, std::optional<Micros> started)
        : QObject(window), m_window(window), m_started(started) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Expose events also arrive when a window stops being visible; isExposed lets only a real
        // first exposure count.
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
            // Removed first, so later exposures do not print again.
            m_window->removeEventFilter(this);
            if (m_started) {
                const auto now = std::chrono::duration_cast<Micros>(std::chrono::system_clock::now().time_since_epoch());
                // Example: a start of 1000000 µs and a now of 1250500 µs print 250.500 ms.
                std::printf("startup probe: main window exposed after %.3f ms\n", double((now - *m_started).count()) / 1000);
            } else {
                std::fputs("startup probe: main window exposed\n", stdout);
            }
            // Flushed before exit so the line is not lost when stdout is a pipe.
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        // Returns false, so the window still handles every event itself.
        return false;
    }

private:
    QWindow* m_window;
    std::optional<Micros> m_started;
};

}  // namespace

void WatchFirstExposure(QWindow* window) {
    const char* probe = std::getenv(kProbeVariable);
    if (window == nullptr || probe == nullptr) return;
    // Any value that is neither 1 nor a valid start time does nothing.
    if (std::strcmp(probe, "1") == 0) {
        new FirstExposure(window, std::nullopt);
    } else if (const auto started = StartTime(probe)) {
        new FirstExposure(window, started);
    }
}
