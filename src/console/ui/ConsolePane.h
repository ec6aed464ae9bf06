#pragma once
// The console pane (lower pane of the main window): draws the console's
// grid and types keys into its session. "quit" closes the pane's window as
// its close button does.
//
// Plugging in: construct with the application's device context; route the
// File menu's Clear to Clear(), printing to PrintTo(), the refresh-variables
// and variables-changed notifications to Session().RefreshVariables() and
// Session().MarkVariablesChanged(). Fonts come in through setFont().

#include <memory>

#include "access/DeviceContext.h"
#include "console/ConsoleSession.h"
#include "console/ui/GridPaneWidget.h"

class QPagedPaintDevice;

class ConsolePane : public GridPaneWidget {
public:
    explicit ConsolePane(DeviceContext& ctx, QWidget* parent = nullptr);
    ~ConsolePane() override;

    ConsoleSession& Session() { return *m_session; }
    // Blank grid and the prompt.
    void Clear();
    // Prints every row up to the cursor row, in the pane's font enlarged for paper.
    void PrintTo(QPagedPaintDevice& pages);

protected:
    void TypeCharacter(char key) override { m_session->KeyChar(key); }
    void ArrowUp() override { m_session->HistoryPrevious(); }
    void ArrowDown() override { m_session->HistoryNext(); }

private:
    RealSleeper m_pacing;
    std::unique_ptr<ConsoleSession> m_session;
};
