#pragma once
// Which tool window each view number opens. The main window keeps one slot
// per view number, opens a window through its maker, and hears of its
// closing when the widget is destroyed; a command whose view number has no
// maker stays disabled.

#include <QWidget>

#include <functional>
#include <map>

class CMainFrame;
class CTarvikApp;

struct ToolWindowEnv {
    CTarvikApp& app;
    CMainFrame& frame;  // parent of the window
};

// Makes the window (shown by the main window), or nothing when it cannot come up.
using ToolWindowMaker = std::function<QWidget*(const ToolWindowEnv&)>;

class ToolWindowCatalog {
public:
    void Add(int viewNumber, ToolWindowMaker maker) { m_makers[viewNumber] = std::move(maker); }
    bool Has(int viewNumber) const { return m_makers.count(viewNumber) != 0; }
    QWidget* Make(int viewNumber, const ToolWindowEnv& env) const;

private:
    std::map<int, ToolWindowMaker> m_makers;
};

// Every tool window of the program: the one place a new kind is added.
ToolWindowCatalog ProgramToolWindows();
