// The start-up benchmark's yardstick: a bare Qt main window, leaving at its
// first exposure under the same probe as the tarvik program. With --label it
// shows one line of text, the least a window with any text pays for fonts.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstring>

#include "app/ui/StartupProbe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) window.setCentralWidget(new QLabel("Tarvik"));
    window.show();
    WatchFirstExposure(window.windowHandle());
    return QApplication::exec();
}
