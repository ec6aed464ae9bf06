// The start-up benchmark's yardstick: a bare Qt main window, leaving at its
// first exposure under the same probe as the tarvik program.

#include <QApplication>
#include <QMainWindow>

#include "app/ui/StartupProbe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    WatchFirstExposure(window.windowHandle());
    return QApplication::exec();
}
