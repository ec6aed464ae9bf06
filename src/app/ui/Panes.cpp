/*
 * Builds the widget and hooks for a pane by role: the terminal role gets a TerminalPane wired to
 * the device context for key output and reader attachment, with clear, serial-link and
 * console-activated hooks. Any other role gets a ConsolePane with clear, print and the two
 * variable hooks. Each hook holds the raw widget pointer it was made with.
 */
#include "app/ui/Panes.h"

#include "app/TarvikApp.h"
#include "console/ui/ConsolePane.h"
#include "console/ui/TerminalPane.h"
#include "serial/SerialLink.h"

namespace {

Pane Terminal(DeviceContext& ctx, QWidget* parent) {
    auto* terminal = new TerminalPane(parent);
    terminal->Model().SetKeyOutput(TerminalKeyOutput(ctx));
    terminal->Model().SetReaderAttachment(TerminalReaderAttachment(ctx));
    Pane pane;
    pane.widget = terminal;
    pane.clear = [terminal] { terminal->Clear(); };
    pane.serialLink = [terminal](bool up) { terminal->SetSerialLink(up); };
    // The console becoming active detaches the terminal's model.
    pane.consoleActivated = [terminal] { terminal->Model().Detach(); };
    return pane;
}

Pane Console(DeviceContext& ctx, QWidget* parent) {
    auto* console = new ConsolePane(ctx, parent);
    Pane pane;
    pane.widget = console;
    pane.clear = [console] { console->Clear(); };
    pane.print = [console](QPagedPaintDevice& pages) { console->PrintTo(pages); };
    pane.refreshVariables = [console] { console->Session().RefreshVariables(); };
    pane.variablesChanged = [console] { console->Session().MarkVariablesChanged(); };
    return pane;
}

}  // namespace

Pane MakePane(PaneRole role, CTarvikApp& app, QWidget* parent) {
    // Every role other than Terminal gets the console pane.
    return role == PaneRole::Terminal ? Terminal(app.Context(), parent) : Console(app.Context(), parent);
}
