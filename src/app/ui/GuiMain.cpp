#include "app/ui/GuiMain.h"

#include <QApplication>

#include "app/Backend.h"
#include "app/TarvikApp.h"
#include "app/ui/Artwork.h"
#include "app/ui/FontConfigWarmUp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ProgramStyle.h"
#include "app/ui/QtPrompter.h"
#include "app/ui/StartupProbe.h"
#include "serial/ui/SettingsPortNames.h"

void IdentifyApplication() {
    QApplication::setOrganizationName("Tarvik");
    QApplication::setApplicationName("Tarvik");
    QGuiApplication::setDesktopFileName("tarvik");
}

int RunGui(int argc, char** argv, const CommandLine& options) {
    // Read on another processor while the application and the menus are set up.
    FontConfigWarmUp fontConfig;
    QApplication qapp(argc, argv);
    IdentifyApplication();
    QApplication::setStyle(new ProgramStyle);
    QApplication::setWindowIcon(AppIcon());

    CQtPrompter prompter;
    CTarvikApp app(MakeBackend(options), prompter);
    UseSettingsPortNames(app.Context());
    CMainFrame frame(app, ProgramToolWindows(), [&] { fontConfig.Wait(); });
    prompter.SetMainWindow(&frame);
    app.Context().SetFrame(&frame);
    frame.show();
    WatchFirstExposure(frame.windowHandle());
    // The bus scan runs with the window on screen, its title saying so.
    frame.AfterFirstPaint([&] {
        frame.Startup();
        app.ConnectAtStartup(options);
    });
    const int result = QApplication::exec();
    app.Shutdown();
    return result;
}
