/*
 * Builds and drives the main window. The constructor builds menus, toolbars and panes first, then
 * loads the register commands for the current chip and sizes the frame. The caller's hook runs
 * next, and the status bar and pane fonts come last. Each command action is kept in m_commands
 * under its id, and RefreshCommandStates enables it from the model, so code that adds or replaces
 * actions calls it afterwards. Start-up work waits for the first paint, or for a timer if no paint
 * comes, and runs once. Status pane 0 shows the activity or a timed note, pane 1 the active pane,
 * pane 2 the mode and pane 3 the properties path.
 */
#include "app/ui/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QStatusBar>
#include <QToolBar>

#include <utility>

#include "app/FrameGeometry.h"
#include "app/LastFolder.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/Artwork.h"
#include "app/ui/ElidedLabel.h"
#include "app/ui/PaneFont.h"
#include "app/ui/PropertySheet.h"
#include "app/ui/SplashWnd.h"
#include "app/ui/UiText.h"
#include "app/ui/WindowFit.h"

namespace {

// Settings key of the folder the properties file dialogs start in.
constexpr const char* kLastFolderKey = "Files/LastFolder";

// Every '&' is removed, so a menu text such as "Re&gisters" becomes the tooltip "Registers".
QString MenuTextWithoutMnemonic(std::string_view text) { return Qs(text).remove('&'); }

}  // namespace

// The model's predicate asks the catalog whether a view has a tool window; m_catalog is declared
// before m_model, so it is already built when the model is.
CMainFrame::CMainFrame(CTarvikApp& app, ToolWindowCatalog catalog, const std::function<void()>& beforeMeasuringText)
    : m_app(app),
      m_catalog(std::move(catalog)),
      m_model(app, [this](int viewNumber) { return m_catalog.Has(viewNumber); }) {
    setWindowTitle("Tarvik");
    setWindowIcon(AppIcon());
    // This is the default chooser; SetChooseFile can replace it, and closeEvent and the Open and
    // Save commands all go through m_chooseFile.
    m_chooseFile = [this](FileChoice choice) { return RunFileDialog(choice); };

    // Everything that measures no text comes first.
    BuildMenus();
    // BuildToolBars fills the main toolbar from m_commands, so it must follow BuildMenus, which
    // creates those actions.
    BuildToolBars();
    BuildPanes();
    // Built for the chip known now: 6271's toolbar stands in for no chip,
    // and a register menu only comes with a chip.
    const ChipType chip = app.Context().CurrentChip();
    // This needs m_registerToolBar and m_hotLinksMenu, so it comes after the menus and bars; with
    // no chip, showMenu is false and only the toolbar is filled.
    LoadRegisterCommands(chip == ChipNone ? Chip6271 : chip, chip != ChipNone);
    const FrameSize minimum = MinimumFrameSize();
    setMinimumSize(minimum.width, minimum.height);
    // The screen's room in the program's own (scaled) pixels, less the window manager's frame.
    const QRect available = WindowRoom(this);
    // FirstFrameSize turns the available room into the opening size; the minimum size is set
    // before it.
    const FrameSize first = FirstFrameSize({available.width(), available.height()});
    resize(first.width, first.height);
    // The splash is created now but shown only after the first paint, and only if it has not been
    // dismissed by then.
    m_splash = new CSplashWnd(app.SdkVersionText());
    // When the splash goes, the start-up message is posted with its device count and match state,
    // and the console refreshes its variables.
    connect(m_splash, &CSplashWnd::Gone, this, [this](int noDevices, int matchState) {
        update();
        PostStartupMessage(noDevices, matchState);
        CallHook(PaneOf(PaneRole::Console).refreshVariables);
    });

    // The hook runs before the status bar and pane fonts, the first steps that measure text.
    if (beforeMeasuringText) beforeMeasuringText();
    BuildStatusBar();
    ApplyPaneFonts();
}

void CMainFrame::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // The start-up work and the start-up screen come once the frame has drawn
    // itself, so that neither holds up the main window.
    if (!m_firstPaint) return;
    m_firstPaint = false;
    // A zero-delay timer lets this paint finish before the start-up work and the splash run.
    QTimer::singleShot(0, this, [this] {
        RunAfterFirstPaint();
        if (m_splash && !m_splash->Dismissed()) m_splash->show();
    });
}

// A later call replaces work that has not run yet; the timer covers a window that is never
// painted, and whichever trigger comes first runs the work.
void CMainFrame::AfterFirstPaint(std::function<void()> work) {
    m_afterFirstPaint = std::move(work);
    QTimer::singleShot(kAfterFirstPaintLatestMs, this, &CMainFrame::RunAfterFirstPaint);
}

void CMainFrame::RunAfterFirstPaint() {
    // std::exchange empties the member before the call, so the second trigger, or a call made from
    // inside the work, finds nothing to run.
    if (m_afterFirstPaint) std::exchange(m_afterFirstPaint, nullptr)();
}

CMainFrame::~CMainFrame() {
    DeviceContext& ctx = m_app.Context();
    // The context forgets this frame only if it is the registered one, so a second frame's
    // registration stays.
    if (ctx.HasFrame() && &ctx.Frame() == this) ctx.SetFrame(nullptr);
    // This drops the focusChanged connection, so its lambda cannot reach panes that are being torn
    // down.
    disconnect(qApp, nullptr, this, nullptr);
    // Tool windows go first, without reporting to a frame that is half gone.
    for (auto& [view, window] : m_toolWindows) {
        if (QWidget* widget = window->Widget()) {
            // Deleting the widget emits destroyed, which would call OnToolWindowClosed and erase
            // from m_toolWindows during this loop; disconnecting first prevents that.
            disconnect(widget, nullptr, this, nullptr);
            delete widget;
        }
    }
    m_toolWindows.clear();
    if (m_splash) {
        // Disconnected first, so a Gone signal sent while dismissing does not post a start-up
        // message to this frame.
        disconnect(m_splash, nullptr, this, nullptr);
        m_splash->Dismiss();
    }
}

void CMainFrame::BuildPanes() {
    auto* splitter = new QSplitter(Qt::Vertical);
    // Index 0 is the terminal above and index 1 the console below; PaneOf depends on this order.
    m_panes[0] = MakePane(PaneRole::Terminal, m_app, splitter);
    m_panes[1] = MakePane(PaneRole::Console, m_app, splitter);
    splitter->addWidget(m_panes[0].widget);
    splitter->addWidget(m_panes[1].widget);
    // Equal stretch gives the two panes half the height each, and neither can be dragged shut.
    splitter->setSizes({1, 1});
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);

    // The pane that holds the newly focused widget becomes active; a null focus, when the
    // application loses focus, changes nothing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now) return;
        for (const PaneRole role : {PaneRole::Terminal, PaneRole::Console}) {
            QWidget* pane = PaneOf(role).widget;
            if (now == pane || pane->isAncestorOf(now)) SetActivePane(role);
        }
    });
    // F6 and Shift+F6 both call SwitchPane.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &CMainFrame::SwitchPane);
}

// Registering under commandId replaces any earlier action with that id; every trigger goes through
// RunCommand, and RefreshCommandStates enables the action.
QAction* CMainFrame::AddCommand(QMenu* menu, uint32_t commandId, const QString& text, const QString& shortcut) {
    QAction* action = menu->addAction(text);
    if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
    connect(action, &QAction::triggered, this, [this, commandId] { RunCommand(commandId); });
    m_commands[commandId] = action;
    return action;
}

void CMainFrame::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    // Clear acts on whichever pane is active when it is chosen.
    connect(file->addAction("&Clear"), &QAction::triggered, this,
            [this] { CallHook(PaneOf(m_activePane).clear); });
    file->addSeparator();
    QAction* open = file->addAction("&Open Properties File...");
    open->setShortcut(QKeySequence("Ctrl+O"));
    connect(open, &QAction::triggered, this, &CMainFrame::OnOpenFile);
    m_saveAction = file->addAction("&Save Properties File");
    connect(m_saveAction, &QAction::triggered, this, &CMainFrame::OnSave);
    connect(file->addAction("Save Properties File &As..."), &QAction::triggered, this, &CMainFrame::OnSaveAs);
    file->addSeparator();
    QAction* print = file->addAction("&Print...");
    print->setShortcut(QKeySequence("Ctrl+P"));
    connect(print, &QAction::triggered, this, [this] { OnPrint(false); });
    connect(file->addAction("Print Pre&view"), &QAction::triggered, this, [this] { OnPrint(true); });
    connect(file->addAction("P&rint Setup..."), &QAction::triggered, this, &CMainFrame::OnPrintSetup);
    file->addSeparator();
    AddCommand(file, CmdProperties, "Proper&ties...", "Ctrl+T");
    file->addSeparator();
    // close() goes through closeEvent, so Exit asks to save changes too.
    connect(file->addAction("E&xit"), &QAction::triggered, this, &QWidget::close);
    // Save is available only while the settings are modified.
    connect(file, &QMenu::aboutToShow, this, &CMainFrame::RefreshCommandStates);

    QMenu* command = menuBar()->addMenu("&Command");
    // The same QAction objects go on the main toolbar, so enabling a command enables its menu item
    // and its button together.
    for (const FrameCommand& entry : CommandMenu()) {
        QAction* action = AddCommand(command, entry.commandId, Qs(entry.menuText), Qs(entry.shortcut));
        action->setIcon(CommandIcon(entry.commandId));
        action->setToolTip(Qs(entry.tooltip));
    }

    // The dialog action stays first; BuildHotLinksMenu adds the user's entries after it once the
    // properties are loaded.
    m_hotLinksMenu = menuBar()->addMenu("Hot &Links");
    m_hotLinksDialogAction = m_hotLinksMenu->addAction("&Application Hot Links...");
    connect(m_hotLinksDialogAction, &QAction::triggered, this, &CMainFrame::RunHotLinksDialog);

    QMenu* help = menuBar()->addMenu("&Help");
    connect(help->addAction("&About Tarvik..."), &QAction::triggered, this, [this] {
        CAboutDlg about(this, m_app.SdkVersionText());
        about.exec();
    });

    // The connect toggle has no menu item; its key works in the whole window.
    auto* connectAction = new QAction("Connect", this);
    connectAction->setShortcut(QKeySequence("Alt+A"));
    connect(connectAction, &QAction::triggered, this, [this] { RunCommand(CmdConnect); });
    // Added to the window itself, so the shortcut works although no menu shows the action.
    addAction(connectAction);
    // Kept in m_commands, so Alt+A is enabled and disabled together with the connect button.
    m_commands[CmdConnect] = connectAction;
}

void CMainFrame::BuildToolBars() {
    QToolBar* main = addToolBar("Main");
    main->setObjectName("MainToolBar");
    main->setMovable(false);
    main->setIconSize(QSize(24, 24));
    for (const FrameCommand& entry : CommandMenu()) main->addAction(m_commands[entry.commandId]);
    main->addSeparator();
    // The button is not a QAction; RefreshCommandStates enables it separately, and with no focus a
    // click leaves the keyboard in the pane.
    m_connectButton = new QPushButton("Connect to IOP");
    m_connectButton->setMinimumWidth(150);
    m_connectButton->setFocusPolicy(Qt::NoFocus);
    connect(m_connectButton, &QPushButton::clicked, this, [this] { RunCommand(CmdConnect); });
    main->addWidget(m_connectButton);

    m_registerToolBar = addToolBar("Registers");
    m_registerToolBar->setObjectName("RegisterToolBar");
    m_registerToolBar->setMovable(false);
    // The register toolbar stays empty until LoadRegisterCommands, and shows each command's short
    // toolbar text.
    m_registerToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    for (size_t i = 0; i < m_status.size(); ++i) {
        // Indices past kStatusPaneWidths get a width of 0; every label is still at least
        // kStatusPaneMinimumWidth.
        m_status[i] = new ElidedLabel(i < kStatusPaneWidths.size() ? kStatusPaneWidths[i] : 0, kStatusPaneMinimumWidth);
        m_status[i]->setContentsMargins(6, 0, 6, 0);
        if (i > 0) {
            // Every pane but the activity text stands apart from its neighbour.
            auto* rule = new QFrame;
            rule->setFrameShape(QFrame::VLine);
            rule->setFrameShadow(QFrame::Sunken);
            bar->addWidget(rule);
        }
        // Only the last label has a stretch of 1, so it takes the width the others leave.
        bar->addWidget(m_status[i], i + 1 == m_status.size() ? 1 : 0);
    }
    m_noteTimer = new QTimer(this);
    m_noteTimer->setSingleShot(true);
    m_noteTimer->setInterval(kStatusNoteMs);
    // After kStatusPaneMs a note gives way to the saved activity text; a note that arrives
    // meanwhile restarts the timer.
    connect(m_noteTimer, &QTimer::timeout, this, [this] { m_status[0]->setText(m_activity); });
    // A tty hangs up on another thread, maybe with nothing asking the board;
    // the title, panes and connect button follow within a moment.
    auto* linkWatch = new QTimer(this);
    linkWatch->setInterval(kLinkWatchMs);
    connect(linkWatch, &QTimer::timeout, this, [this] {
        // Comparing with the state last shown makes the display update once per change, not every
        // kLinkWatchMs.
        if (m_model.LinkLost() != m_shownLinkLost) UpdateModeDisplay();
    });
    linkWatch->start();
    // This writes status pane 1, so it must come after the labels exist.
    SetActivePane(PaneRole::Console);
}

void CMainFrame::LoadRegisterCommands(ChipType chip, bool showMenu) {
    const RegisterMenu* table = RegisterMenuFor(chip);
    // A chip with no register table leaves the menu, the toolbar and m_commands unchanged.
    if (!table) return;
    QMenu* previous = m_registerMenu;
    if (previous)
        for (QAction* action : previous->actions()) m_commands.erase(action->data().toUInt());
    m_registerToolBar->clear();

    m_registerMenu = new QMenu(Qs(table->title), this);
    for (const RegisterCommand& command : table->commands) {
        QAction* action = m_registerMenu->addAction(Qs(command.menuText));
        action->setIconText(Qs(command.toolbarText));
        action->setToolTip(MenuTextWithoutMnemonic(command.menuText));
        action->setData(command.commandId);
        const uint32_t id = command.commandId;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_commands[id] = action;
        m_registerToolBar->addAction(action);
    }
    // The register menu stands third, after File and Command.
    if (showMenu || (previous && menuBar()->actions().contains(previous->menuAction())))
        menuBar()->insertMenu(m_hotLinksMenu->menuAction(), m_registerMenu);
    // Deleting the old menu also deletes the actions it owns and removes its entry from the menu
    // bar.
    delete previous;
    RefreshCommandStates();
}

void CMainFrame::BuildHotLinksMenu() {
    // Every action except the dialog action is removed, separators included, so a rebuild does not
    // double the entries.
    for (QAction* action : m_hotLinksMenu->actions()) {
        if (action == m_hotLinksDialogAction) continue;
        m_hotLinksMenu->removeAction(action);
        delete action;
    }
    for (const HotLinkMenuItem& item : HotLinkMenuItems(m_app.Doc().HotLinks())) {
        if (item.separator) {
            m_hotLinksMenu->addSeparator();
            continue;
        }
        QAction* action = m_hotLinksMenu->addAction(Qs(item.title));
        action->setData(item.commandId);
        // Entry index is the command id minus kFirstHotLinkCommand; id kFirstHotLinkCommand + 2
        // runs entry 2. These actions are not in m_commands.
        const size_t entry = item.commandId - kFirstHotLinkCommand;
        connect(action, &QAction::triggered, this, [this, entry] { RunHotLink(entry); });
    }
}

void CMainFrame::RefreshCommandStates() {
    for (const auto& [id, action] : m_commands) action->setEnabled(m_model.IsEnabled(id));
    if (m_connectButton) m_connectButton->setEnabled(m_model.IsEnabled(CmdConnect));
    // Save follows the document's modified flag rather than the model.
    if (m_saveAction) m_saveAction->setEnabled(m_app.Doc().IsModified());
}

QAction* CMainFrame::CommandAction(uint32_t commandId) const {
    const auto found = m_commands.find(commandId);
    // Null for an id not registered, including a register command whose menu has been replaced.
    return found == m_commands.end() ? nullptr : found->second;
}

QWidget* CMainFrame::ToolWidget(int viewNumber) const {
    const auto found = m_toolWindows.find(viewNumber);
    // Null when no tool window for that view is open.
    return found == m_toolWindows.end() ? nullptr : found->second->Widget();
}

void CMainFrame::Startup(const std::string& propertiesPath) {
    setWindowTitle(kScanningTitle);
    // The scan runs here, while the title shows the scanning text.
    const int scanned = m_app.Startup(propertiesPath);
    const DeviceContext& ctx = m_app.Context();
    if (m_splash) m_splash->SetResult(ctx.m_noPciDevices, ctx.m_matchState);
    // Matching ran before the file became the current one; name it now.
    ShowPropertiesPath(ctx.m_propPath);
    // The hot links come from the document, which holds the properties file loaded by Startup.
    BuildHotLinksMenu();
    UpdateModeDisplay();
    // A scan that failed part-way leaves PCI mode without a device: the
    // title says so instead of naming none.
    if (!scanned && ctx.m_mode == ModePci) setWindowTitle(kScanErrorTitle);
}

void CMainFrame::UpdateModeDisplay() {
    const ModeDisplay display = m_model.UpdateModeDisplay();
    // Recording the shown state stops the link watch from updating again until the state changes.
    m_shownLinkLost = m_model.LinkLost();
    const DeviceContext& ctx = m_app.Context();
    // While any mode is set, the register menu is rebuilt and shown for the current chip.
    if (ctx.m_mode != ModeNone) LoadRegisterCommands(ctx.CurrentChip(), true);
    setWindowTitle(Qs(display.title));
    m_connectButton->setText(Qs(display.connectButton));
    m_activity = Qs(display.activity);
    // A note still on its timer keeps the activity pane; the new text appears when the timer ends.
    if (!m_noteTimer->isActive()) m_status[0]->setText(m_activity);
    m_status[2]->setText(Qs(display.modeText));
    CallHook(PaneOf(PaneRole::Terminal).serialLink, display.serialLink);
    // The pane changes, and takes the keyboard, only when PaneAfterLinkChange gives a different
    // one.
    if (const PaneRole keeps = PaneAfterLinkChange(m_activePane, display.serialLink); keeps != m_activePane)
        FocusPane(keeps);
    if (ctx.m_mode == ModeSerial) CallHook(PaneOf(PaneRole::Console).refreshVariables);
    RefreshCommandStates();
}

void CMainFrame::DisableAll() {
    m_model.DisableAll();
    RefreshCommandStates();
}

void CMainFrame::ShowPropertiesPath(const std::string& path) { m_status[3]->setText(Qs(path)); }

// The console's worker reports too: the pane changes on the window's thread.
void CMainFrame::ShowStatusMessage(const std::string& text) {
    // The default connection runs the lambda directly on the window's thread and queues it from
    // any other thread; each note restarts the timer.
    QMetaObject::invokeMethod(this, [this, note = Qs(text)] {
        m_status[0]->setText(note);
        m_noteTimer->start();
    });
}

void CMainFrame::ApplyConsoleSettings() {
    if (m_sheet) {
        // m_sheet is set only while the property sheet is open; its sample font goes to whichever
        // pane is active.
        if (const auto sample = m_sheet->SampleFont()) ActivePaneFont() = *sample;
        m_sheet->ApplySerialPage();
    }
    // Changed properties mark the document modified, so Save becomes available.
    if (m_app.Context().m_propsChanged) m_app.Doc().SetModified();
    ApplyPaneFonts();
    RefreshCommandStates();
}

ConsoleFont& CMainFrame::ActivePaneFont() {
    // The console's font lives in the document and is saved with the properties; the terminal's
    // lives only in this frame.
    return m_activePane == PaneRole::Console ? m_app.Doc().Font() : m_terminalFont;
}

const ConsoleFont& CMainFrame::PaneFontOf(PaneRole role) {
    return role == PaneRole::Console ? m_app.Doc().Font() : m_terminalFont;
}

void CMainFrame::ApplyPaneFonts() {
    for (const PaneRole role : {PaneRole::Terminal, PaneRole::Console}) PaneOf(role).widget->setFont(ToQFont(PaneFontOf(role)));
}

void CMainFrame::SetActivePane(PaneRole role) {
    m_activePane = role;
    // Activating the console outside serial mode notifies the terminal pane.
    if (role == PaneRole::Console && m_app.Context().m_mode != ModeSerial)
        CallHook(PaneOf(PaneRole::Terminal).consoleActivated);
    m_status[1]->setText(role == PaneRole::Terminal ? "Active Pane: Upper" : "Active Pane: Lower");
}

void CMainFrame::SwitchPane() { FocusPane(SwitchedPane(m_activePane, m_app.Context().m_mode == ModeSerial)); }

void CMainFrame::FocusPane(PaneRole role) {
    SetActivePane(role);
    PaneOf(role).widget->setFocus();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // SaveModified may ask for a file name through the Save dialog; a false result cancels the
    // close.
    if (!m_app.Doc().SaveModified([this] { return m_chooseFile(FileChoice::Save); })) {
        event->ignore();
        return;
    }
    DeviceContext& ctx = m_app.Context();
    // The serial link is closed only when it is the current access.
    if (ctx.m_pAccess == &ctx.SerialAccess()) ctx.CloseSerialLink();
    event->accept();
}

std::optional<std::string> CMainFrame::RunFileDialog(FileChoice choice) {
    const bool save = choice == FileChoice::Save;
    QFileDialog dialog(this, save ? "Save Properties File As" : "Open Properties File");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save may name a new file; Open accepts only an existing one.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters({"QIV Files (*.qiv)", "All Files (*)"});
    dialog.setDefaultSuffix("qiv");
    QSettings settings;
    const QVariant remembered = settings.value(kLastFolderKey);
    // DialogStartFolder picks between the remembered folder, when one is stored, and the current
    // directory.
    dialog.setDirectory(QString::fromStdString(DialogStartFolder(
        remembered.isValid() ? std::optional(remembered.toString().toStdString()) : std::nullopt,
        QDir::currentPath().toStdString())));
    dialog.selectFile(kDefaultPropertiesFile);
    // Cancelling, or accepting with no file, returns nothing and leaves the remembered folder as
    // it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const std::string chosen = dialog.selectedFiles().first().toStdString();
    settings.setValue(kLastFolderKey, QString::fromStdString(FolderToRemember(chosen)));
    return chosen;
}
