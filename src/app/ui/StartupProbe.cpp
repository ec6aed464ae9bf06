#include "app/ui/StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kProbeVariable[] = "TARVIK_STARTUP_PROBE";

class FirstExposure : public QObject {
public:
    explicit FirstExposure(QWindow* window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
            m_window->removeEventFilter(this);
            std::fputs("startup probe: main window exposed\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return false;
    }

private:
    QWindow* m_window;
};

}  // namespace

void WatchFirstExposure(QWindow* window) {
    const char* probe = std::getenv(kProbeVariable);
    if (window && probe && std::strcmp(probe, "1") == 0) new FirstExposure(window);
}
