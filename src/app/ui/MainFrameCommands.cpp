// The main window's commands: tool windows, connect/disconnect, the EEPROM
// utility, the properties file, printing, hot links and the start-up message.

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>

#include "app/HotLinkEditing.h"
#include "app/ui/HotLinksDlg.h"
#include "app/ui/MainFrame.h"
#include "app/ui/PropertySheet.h"
#include "app/ui/SelectOptionDlg.h"
#include "app/ui/UiText.h"
#include "app/ui/WindowFit.h"

// The fixed commands are handled directly; any other id is looked up among the register commands
// and opens that command's view, and an id found nowhere does nothing.
void CMainFrame::RunCommand(uint32_t commandId) {
    switch (commandId) {
        case CmdConnect: RunConnectCommand(); return;
        case CmdSelectDevice: OpenToolWindow(ViewSelectDevice); return;
        case CmdDownload: OpenToolWindow(ViewDownload); return;
        case CmdMemory: OpenToolWindow(ViewMemory); return;
        case CmdSerialEeprom: OnSerialEeprom(); return;
        case CmdResetIop: m_model.ResetIop(); return;
        case CmdProperties: RunPropertySheet(m_model.PropertiesTitle()); return;
        default: break;
    }
    if (const RegisterCommand* command = FindRegisterCommand(commandId)) OpenToolWindow(command->viewNumber);
}

void CMainFrame::OpenToolWindow(int viewNumber) {
    // The model's command set decides, with the current mode, what to do, and is handed
    // CreateToolWindow as the factory.
    m_model.Commands().Open(viewNumber, m_app.Context().m_mode, [&] { return CreateToolWindow(viewNumber); });
    RefreshCommandStates();
}

ToolWindow* CMainFrame::CreateToolWindow(int viewNumber) {
    const Pane& console = PaneOf(PaneRole::Console);
    const ToolWindowEnv env{m_app.Context(), {console.refreshVariables, console.variablesChanged}, *this};
    QWidget* widget = m_catalog.Make(viewNumber, env);
    // A view the catalog cannot make gives null and records nothing.
    if (!widget) return nullptr;
    // Closing destroys the widget, and its destroyed signal calls OnToolWindowClosed, which erases
    // the record.
    widget->setAttribute(Qt::WA_DeleteOnClose);
    // A widget made as a child is turned into a top-level window.
    if (!widget->isWindow()) widget->setWindowFlag(Qt::Window);
    connect(widget, &QObject::destroyed, this, [this, viewNumber] { OnToolWindowClosed(viewNumber); });
    // Any earlier record for this view number is replaced.
    auto& slot = m_toolWindows[viewNumber];
    slot = std::make_unique<WidgetToolWindow>(widget);
    widget->show();
    KeepInRoom(widget);
    return slot.get();
}

void CMainFrame::OnToolWindowClosed(int viewNumber) {
    m_toolWindows.erase(viewNumber);
    m_model.ViewClosed(viewNumber);
    // The device or the board's memory may have changed under the console.
    if (viewNumber == ViewSelectDevice) CallHook(PaneOf(PaneRole::Console).refreshVariables);
    if (viewNumber == ViewDownload) CallHook(PaneOf(PaneRole::Console).variablesChanged);
    RefreshCommandStates();
    // The model may ask to offer the start-up choice again, with match state 1.
    if (m_model.OffersStartupChoiceOnClose(viewNumber)) PostStartupMessage(m_app.Context().m_noPciDevices, 1);
    emit ToolWindowClosed(viewNumber);
}

bool CMainFrame::RunConnectCommand() {
    QWidget* focus = QApplication::focusWidget();
    const QString before = m_connectButton->text();
    // The button shows the pending action during the blocking toggle; repaint draws it at once,
    // since events are not processed until the toggle returns.
    m_connectButton->setText(m_app.Context().m_mode == ModeSerial ? kDisconnectingText : kConnectingText);
    m_connectButton->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ConnectOutcome outcome = m_model.ToggleConnection();
    QApplication::restoreOverrideCursor();
    // On failure the old text comes back and the display is not updated.
    if (outcome == ConnectOutcome::Failed) {
        m_connectButton->setText(before);
        return false;
    }
    if (outcome == ConnectOutcome::OfferStartupChoice) PostStartupMessage(1, 1);
    UpdateModeDisplay();
    // Focus returns to the widget that held it before the command.
    if (focus) focus->setFocus();
    return true;
}

void CMainFrame::OnSerialEeprom() {
    if (!m_model.SerialEepromMayOpen()) return;
    // A view number of 0 means there is no EEPROM view to open.
    if (const int view = m_model.EepromView()) OpenToolWindow(view);
}

void CMainFrame::RunPropertySheet(const std::string& title) {
    CProperty sheet(this, m_app, ActivePaneFont());
    sheet.setWindowTitle(Qs(title));
    // Set only for the life of exec, so ApplyConsoleSettings reaches the sheet only while it is
    // open.
    m_sheet = &sheet;
    sheet.exec();
    m_sheet = nullptr;
    RefreshCommandStates();
    // Typing goes on where it was, not to whatever the sheet's closing left.
    FocusPane(m_activePane);
}

void CMainFrame::PostStartupMessage(int /*noDevices*/, int matchState) {
    // Queued, so the message runs after the current event has finished; the device count is not
    // used.
    QMetaObject::invokeMethod(this, [this, matchState] { OnStartupMessage(matchState); }, Qt::QueuedConnection);
}

void CMainFrame::OnStartupMessage(int matchState) {
    const StartupPlan plan = m_model.PlanStartupMessage(matchState);
    Prompter& ask = m_app.Context().Ask();
    if (!plan.note.empty()) ask.Message(plan.note, PromptIcon::Information);
    if (plan.next == StartupNext::SelectOption) {
        RunSelectOption();
    } else if (plan.next == StartupNext::MissingEntries) {
        ask.Message(plan.missingEntries, PromptIcon::Information);
        RunPropertySheet(kDefaultPropertiesTitle);
    } else {
        FocusPane(m_activePane);  // after the note, the console takes the keys
    }
}

void CMainFrame::RunSelectOption() {
    bool editAvailable = true;
    // Editing is offered only if the catalog has the EEPROM view of all four chips.
    for (const ChipType chip : {Chip6271, Chip6273, ChipQ620, Chip6275})
        editAvailable = editAvailable && m_catalog.Has(EepromViewFor(chip));
    CSelectOptionDlg dialog(this, m_app.Context(), editAvailable, [this] { return RunConnectCommand(); });
    dialog.exec();
    switch (dialog.Choice()) {
        case SelectOptionChoice::EditValues:
            m_model.SetEditChip(dialog.EditChip());
            OnSerialEeprom();
            break;
        case SelectOptionChoice::Connected: FocusPane(m_activePane); break;
        case SelectOptionChoice::Exit:
            // No board and no choice: the program ends, asking to save first.
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            break;
    }
}

void CMainFrame::OnOpenFile() {
    if (const auto path = m_chooseFile(FileChoice::Open)) m_app.Doc().OpenFile(*path);
    RefreshCommandStates();
}

void CMainFrame::OnSave() {
    // A failed Save falls through to Save As.
    if (!m_app.Doc().Save()) OnSaveAs();
    RefreshCommandStates();
}

void CMainFrame::OnSaveAs() {
    if (const auto path = m_chooseFile(FileChoice::Save)) m_app.Doc().SaveAs(*path);
    RefreshCommandStates();
}

void CMainFrame::OnPrint(bool preview) {
    // The console's text is what the program prints.
    const Pane& pane = PaneOf(PaneRole::Console);
    // Without a console print hook, nothing is printed and the print module is not loaded.
    PrintService* printing = pane.print ? Printing() : nullptr;
    if (!printing) return;
    if (preview)
        printing->Preview(this, pane.print);
    else
        printing->Print(this, pane.print);
}

void CMainFrame::OnPrintSetup() {
    if (PrintService* printing = Printing()) printing->PageSetup(this);
}

PrintService* CMainFrame::Printing() {
    if (!m_printing) {
        std::string error;
        m_printing = LoadPrintService(UserInterfaceFolder(), error);
        // m_printing stays null after a failure, so the next print command retries the load and
        // shows the message again.
        if (!m_printing) m_app.Context().Ask().Message("Printing is not available: cannot load " + error);
    }
    return m_printing.get();
}

void CMainFrame::RunHotLink(size_t entry) {
    const HotLink& link = m_app.Doc().HotLinks()[entry];
    // The first word is the program and the rest are its arguments; it starts detached in the
    // current directory.
    const std::vector<std::string> words = SplitCommandLine(link.commandLine);
    QStringList arguments;
    for (size_t i = 1; i < words.size(); ++i) arguments << Qs(words[i]);
    const bool started = !words.empty() && QProcess::startDetached(Qs(words[0]), arguments, QDir::currentPath());
    // An empty command line or a program that fails to start gives the can't-run message.
    if (!started) m_app.Context().Ask().Message(CantRunText(link));
}

void CMainFrame::RunHotLinksDialog() {
    CHotLinksDlg dialog(this, m_app.Doc(), m_app.Context().Ask());
    dialog.exec();
    // The menu is rebuilt however the dialog ended.
    BuildHotLinksMenu();
    RefreshCommandStates();
}
