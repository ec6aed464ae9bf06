// The start-up benchmark's yardstick for headless runs: a bare Qt
// application object without a window, created and left at once.

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return 0;
}
