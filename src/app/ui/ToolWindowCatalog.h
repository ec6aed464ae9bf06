#pragma once
// Which widget each kind of tool window is. The main window keeps one slot
// per view number, opens a window through the maker of its view's kind, and
// hears of its closing when the widget is destroyed; a command whose view
// has no maker stays disabled.

#include <QWidget>

#include <functional>
#include <map>

#include "access/DeviceContext.h"
#include "app/FrameTables.h"

// What the console is told when a tool window changed what its variables
// describe; an empty hook does nothing.
struct ConsoleHooks {
    std::function<void()> refreshVariables;  // read the console variables now
    std::function<void()> variablesChanged;  // read them before the next command
};

// What a tool window gets to work with: the device state (whose Ask() is the
// prompter for its questions and messages), the console's hooks, and the
// main window as its parent.
struct ToolWindowEnv {
    DeviceContext& ctx;
    ConsoleHooks console;
    QWidget& parent;
};

// Makes the window of one view (shown by the main window), or nothing when
// it cannot come up.
using ToolWindowMaker = std::function<QWidget*(const ToolWindowEnv&, const ToolView&)>;

class ToolWindowCatalog {
public:
    // One entry serves every view number of the kind.
    void Add(ViewKind kind, ToolWindowMaker maker) { m_makers[kind] = std::move(maker); }
    bool Has(int viewNumber) const;
    QWidget* Make(int viewNumber, const ToolWindowEnv& env) const;

private:
    std::map<ViewKind, ToolWindowMaker> m_makers;
};

// Every tool window of the program: the one place a new kind is added.
ToolWindowCatalog ProgramToolWindows();
