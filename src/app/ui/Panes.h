#pragma once
// The two text panes of the main window (terminal above, console below) and
// what the main window tells them. MakePane is the one place that decides
// which widget stands in each pane; a hook a pane does not need stays empty.

#include <QWidget>

#include <functional>

#include "app/ActivePane.h"

class CTarvikApp;
class QPagedPaintDevice;

struct Pane {
    QWidget* widget = nullptr;
    std::function<void()> clear;
    std::function<void(QPagedPaintDevice&)> print;
    std::function<void(bool up)> serialLink;  // whether a serial link is up
    std::function<void()> consoleActivated;   // the console became active outside serial mode
    std::function<void()> refreshVariables;   // read the console variables now
    std::function<void()> variablesChanged;   // read them before the next command
};

Pane MakePane(PaneRole role, CTarvikApp& app, QWidget* parent);

// Runs a pane hook when the pane has it.
template <typename Hook, typename... Args>
void CallHook(const Hook& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}
