#pragma once
// The program's main window: menus and toolbars for the current mode and
// chip, the status bar, the terminal and console panes, the tool-window
// slots, and the commands of the File, Command, register, Hot Links and Help
// menus. It is the frame the core reports to.

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "access/FrameEvents.h"
#include "access/StatusNotes.h"
#include "app/FrameGeometry.h"
#include "app/MainFrameModel.h"
#include "app/ui/Panes.h"
#include "app/ui/PrintService.h"
#include "app/ui/SplashWnd.h"
#include "app/ui/ToolWindowCatalog.h"
#include "app/ui/WidgetToolWindow.h"

class CProperty;
class ElidedLabel;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;

enum class FileChoice { Open, Save };
// Runs the Open or Save dialog of the properties file; nothing when cancelled.
using ChooseFile = std::function<std::optional<std::string>(FileChoice)>;

class CMainFrame : public QMainWindow, public FrameEvents, public StatusNotes {
    Q_OBJECT
public:
    // `beforeMeasuringText` runs once all that measures no text is built
    // (menus, bars, panes), before the status bar and the pane fonts.
    CMainFrame(CTarvikApp& app, ToolWindowCatalog catalog, const std::function<void()>& beforeMeasuringText = {});
    ~CMainFrame() override;

    // Start-up after the window is shown: bus scan, properties file, hot
    // links and mode display.
    void Startup(const std::string& propertiesPath = kDefaultPropertiesFile);
    // Runs `work` once the window has drawn itself for the first time, just
    // before the start-up screen comes up; a window that is not drawn by
    // then (started minimised) runs it after kAfterFirstPaintLatestMs.
    static constexpr int kAfterFirstPaintLatestMs = 250;
    void AfterFirstPaint(std::function<void()> work);

    // FrameEvents.
    void UpdateModeDisplay() override;
    void DisableAll() override;
    void ShowPropertiesPath(const std::string& path) override;
    void ApplyConsoleSettings() override;
    // StatusNotes.
    void ShowStatusMessage(const std::string& text) override;
    // How long a status note stands in the activity pane.
    static constexpr int kStatusNoteMs = 8000;
    // How often the window looks whether the serial link hung up.
    static constexpr int kLinkWatchMs = 500;

    // Commands.
    bool RunConnectCommand();
    void RunCommand(uint32_t commandId);
    void OpenToolWindow(int viewNumber);
    void RunHotLink(size_t entry);
    void RunHotLinksDialog();
    void RunPropertySheet(const std::string& title);
    void PostStartupMessage(int noDevices, int matchState);
    void OnStartupMessage(int matchState);

    void SetChooseFile(ChooseFile choose) { m_chooseFile = std::move(choose); }

    // What tests and the screenshots look at.
    CMainFrameModel& Model() { return m_model; }
    QAction* CommandAction(uint32_t commandId) const;
    QMenu* HotLinksMenu() const { return m_hotLinksMenu; }
    QToolBar* RegisterToolBar() const { return m_registerToolBar; }
    QPushButton* ConnectButton() const { return m_connectButton; }
    ElidedLabel* StatusPane(int index) const { return m_status[static_cast<size_t>(index)]; }
    CSplashWnd* Splash() const { return m_splash; }
    QWidget* PaneWidget(PaneRole role) const { return PaneOf(role).widget; }
    QWidget* ToolWidget(int viewNumber) const;
    PaneRole ActivePane() const { return m_activePane; }
    const ConsoleFont& PaneFontOf(PaneRole role);

signals:
    void ToolWindowClosed(int viewNumber);

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBars();
    void BuildStatusBar();
    void BuildPanes();
    QAction* AddCommand(QMenu* menu, uint32_t commandId, const QString& text, const QString& shortcut);
    void LoadRegisterCommands(ChipType chip, bool showMenu);
    void BuildHotLinksMenu();
    void RefreshCommandStates();
    ToolWindow* CreateToolWindow(int viewNumber);
    void OnToolWindowClosed(int viewNumber);
    void RunSelectOption();
    void OnSerialEeprom();
    void OnOpenFile();
    void OnSave();
    void OnSaveAs();
    void OnPrint(bool preview);
    void OnPrintSetup();
    // The print module's service, loaded at the first print command; nothing
    // (and the user told why) when it cannot be loaded.
    PrintService* Printing();
    void SwitchPane();
    // Makes `role` the active pane and gives it the keyboard.
    void FocusPane(PaneRole role);
    void SetActivePane(PaneRole role);
    void ApplyPaneFonts();
    ConsoleFont& ActivePaneFont();
    const Pane& PaneOf(PaneRole role) const { return m_panes[role == PaneRole::Terminal ? 0 : 1]; }
    std::optional<std::string> RunFileDialog(FileChoice choice);

    CTarvikApp& m_app;
    ToolWindowCatalog m_catalog;
    CMainFrameModel m_model;
    ChooseFile m_chooseFile;

    std::array<Pane, 2> m_panes;  // terminal above, console below
    PaneRole m_activePane = PaneRole::Console;
    ConsoleFont m_terminalFont;

    QMenu* m_registerMenu = nullptr;
    bool m_registerMenuShown = false;
    QMenu* m_hotLinksMenu = nullptr;
    QAction* m_hotLinksDialogAction = nullptr;
    QAction* m_saveAction = nullptr;
    QToolBar* m_registerToolBar = nullptr;
    QPushButton* m_connectButton = nullptr;
    std::array<ElidedLabel*, kStatusPaneCount> m_status{};
    QString m_activity;  // what the activity pane shows when no note stands there
    QTimer* m_noteTimer = nullptr;
    bool m_shownLinkLost = false;
    std::map<uint32_t, QAction*> m_commands;
    std::unique_ptr<PrintService> m_printing;

    QPointer<CSplashWnd> m_splash;
    void RunAfterFirstPaint();

    bool m_firstPaint = true;
    std::function<void()> m_afterFirstPaint;
    QPointer<CProperty> m_sheet;
    std::map<int, std::unique_ptr<WidgetToolWindow>> m_toolWindows;
};
