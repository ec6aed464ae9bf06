#pragma once
// The program's main window as `tarvik --simulate=CHIP` starts it: no
// properties file, the start-up screen dismissed, and, when asked, connected
// to the emulated board in serial mode. For the widget tests only.

#include <memory>

#include "app/Backend.h"
#include "app/CommandLine.h"
#include "app/TarvikApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SplashWnd.h"
#include "app/ui/ToolWindowCatalog.h"
#include "regviews_ui/WidgetEvents.h"

struct SimulatedProgram {
    SimulatedProgram(Prompter& prompter, ChipType chip, bool serial = false) {
        options.simulate = true;
        options.simulatedChips = {chip};
        app = std::make_unique<CTarvikApp>(MakeBackend(options), prompter);
        frame = std::make_unique<CMainFrame>(*app, ProgramToolWindows());
        app->Context().SetFrame(frame.get());
        QObject::disconnect(frame->Splash(), nullptr, frame.get(), nullptr);
        frame->Splash()->Dismiss();
        frame->Startup("/nonexistent/Tarvik.qiv");
        app->ConnectAtStartup(options);
        if (serial) connected = frame->RunConnectCommand();
        Settle();
    }
    ~SimulatedProgram() { app->Context().SetFrame(nullptr); }
    SimulatedProgram(const SimulatedProgram&) = delete;
    SimulatedProgram& operator=(const SimulatedProgram&) = delete;

    CommandLine options;
    std::unique_ptr<CTarvikApp> app;
    std::unique_ptr<CMainFrame> frame;
    bool connected = false;
};
