// tarvik-screenshots DIR: renders the main window in each mode and the
// program's dialogs to PNG files, on simulated boards. Run it on the
// offscreen platform (scripts/screenshots does).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QThread>
#include <QKeyEvent>
#include <QPainter>
#include <QMenuBar>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTabWidget>

#include <cstdio>
#include <tuple>

#include "app/Backend.h"
#include "app/TarvikApp.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/Artwork.h"
#include "app/ui/HotLinksDlg.h"
#include "app/ui/MainFrame.h"
#include "app/ui/PropertySheet.h"
#include "app/ui/ProgramStyle.h"
#include "app/ui/SelectOptionDlg.h"
#include "memory/ui/FillOptionsDlg.h"
#include "memory/ui/MemoryWindow.h"
#include "app/DataDirectory.h"
#include "eeprom/ui/EepromView.h"
#include "regviews/ui/BitFieldDialog.h"
#include "download/ui/DownloadView.h"

namespace {

QDir g_out;

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Lets the console's worker finish a command.
void Pause(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// The window as a desktop shows it: a title bar with its caption above its
// contents; a frameless window as it is.
QPixmap Framed(QWidget& widget) {
    const QPixmap content = widget.grab();
    if (widget.windowFlags() & Qt::FramelessWindowHint) return content;
    constexpr int kBar = 34;
    // Drawn in the window's own pixels; the picture has the screen's.
    const qreal scale = content.devicePixelRatio();
    const QSize size = content.deviceIndependentSize().toSize();
    QPixmap framed(QSize(size.width() + 2, size.height() + kBar + 1) * scale);
    framed.setDevicePixelRatio(scale);
    framed.fill(QColor(0xb9bec5));
    QPainter p(&framed);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(1, 1, size.width(), kBar - 1), QColor(0xebedf0));
    QFont title = QApplication::font();
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x2e3440));
    p.drawText(QRect(1, 1, size.width(), kBar - 1), Qt::AlignCenter, widget.windowTitle());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc4c8ce));
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(size.width() - 20 - i * 24, kBar / 2.0), 7, 7);
    p.drawPixmap(1, kBar, content);
    return framed;
}

void Save(QWidget& widget, const char* name) {
    widget.show();
    Settle();
    const QString path = g_out.filePath(QString(name) + ".png");
    if (!Framed(widget).save(path)) std::fprintf(stderr, "tarvik-screenshots: cannot write %s\n", qPrintable(path));
    else std::printf("%s\n", qPrintable(path));
}

// An application on simulated boards (none for an empty list), started
// without a properties file, with its main window.
struct Program {
    explicit Program(std::vector<ChipType> chips) {
        CommandLine options;
        options.simulate = true;
        options.simulatedChips = std::move(chips);
        app = std::make_unique<CTarvikApp>(MakeBackend(options), prompter);
        frame = std::make_unique<CMainFrame>(*app, ProgramToolWindows());
        app->Context().SetFrame(frame.get());
        // The start-up screen has its own picture; the notes after it are not wanted here.
        QObject::disconnect(frame->Splash(), nullptr, frame.get(), nullptr);
        frame->Splash()->Dismiss();
        frame->show();
        frame->Startup("/nonexistent/Tarvik.qiv");
        app->ConnectAtStartup(options);
        Settle();
    }
    ~Program() { app->Context().SetFrame(nullptr); }

    TextPrompter prompter{stderr, PromptAnswer::No};
    std::unique_ptr<CTarvikApp> app;
    std::unique_ptr<CMainFrame> frame;
};

// Types a line into a pane as the user would.
void Type(QWidget* pane, const QString& line) {
    for (const QChar ch : line + '\r') {
        const int key = ch == '\r' ? int(Qt::Key_Return) : int(ch.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(pane, &press);
        Settle();
    }
    Pause(400);
}

// Opens the download view and downloads a small binary image to RAM at
// 10000h, as the user would; the view stays open for its picture.
CDownloadView& DownloadSample(Program& program, const QString& file) {
    program.frame->OpenToolWindow(ViewDownload);
    auto& view = *qobject_cast<CDownloadView*>(program.frame->ToolWidget(ViewDownload));
    view.show();
    view.TypeRadio(1)->click();
    view.FileCombo()->setEditText(file);
    view.AddressCombo()->setEditText("10000");
    view.EntryCombo()->setEditText("10000");
    view.DownloadButton()->click();
    return view;
}

void MainWindows() {
    QTemporaryDir scratch;
    const QString sample = scratch.filePath("app.bin");
    QFile out(sample);
    out.open(QIODevice::WriteOnly);
    out.write(QByteArray(6000, '\x5A'));
    out.close();
    const std::vector<ChipType> all{Chip6271, Chip6273, ChipQ620, Chip6275};
    {
        Program program({Chip6273, Chip6271, ChipQ620, Chip6275});
        Type(program.frame->PaneWidget(PaneRole::Console), "vars");
        Save(*program.frame, "main-pci");
        program.frame->OpenToolWindow(ViewSelectDevice);
        Save(*program.frame->ToolWidget(ViewSelectDevice), "select-device");
        program.frame->ToolWidget(ViewSelectDevice)->close();
        Settle();
        Save(DownloadSample(program, sample), "download-pci");
        program.frame->ToolWidget(ViewDownload)->close();
        Settle();

        CProperty sheet(program.frame.get(), *program.app, program.frame->PaneFontOf(PaneRole::Console));
        sheet.setWindowTitle("Default Properties");
        Save(sheet, "properties-device");
        sheet.Tabs()->setCurrentIndex(1);
        Save(sheet, "properties-serial");
        sheet.Tabs()->setCurrentIndex(2);
        Save(sheet, "properties-font");
        sheet.close();

        CHotLinksDlg hotLinks(program.frame.get(), program.app->Doc(), program.prompter);
        Save(hotLinks, "hot-links");
        CAboutDlg about(program.frame.get(), program.app->SdkVersionText());
        Save(about, "about");

        program.frame->RunConnectCommand();
        Save(*program.frame, "main-serial");
        Save(DownloadSample(program, sample), "download-serial");
        program.frame->ToolWidget(ViewDownload)->close();
        Settle();
    }
    {
        Program program({});
        Save(*program.frame, "main-none");
        CSelectOptionDlg dialog(program.frame.get(), program.app->Context(), true, [] { return false; });
        Save(dialog, "select-option");
    }
}

// Write-through views (6273), deferred ones (Q620) and a detail dialog.
void RegisterViews() {
    for (const auto& [chip, view, name] : {std::tuple{Chip6273, int(View6273Local), "regview-6273-local"},
                                           std::tuple{Chip6273, int(View6273Dma), "regview-6273-dma"},
                                           std::tuple{ChipQ620, int(ViewQ620Local), "regview-q620-local"},
                                           std::tuple{ChipQ620, int(ViewQ620MemoryController), "regview-q620-memory-controller"}}) {
        Program program({chip});
        program.frame->OpenToolWindow(view);
        QWidget* window = program.frame->ToolWidget(view);
        if (!window) continue;
        Save(*window, name);
        if (view == View6273Local) {
            BitFieldModel region(*FindDialogLayout(DialogId::Region0Descriptor), 0x40000043, program.app->Context());
            CBitFieldDialog dialog(region, window);
            Save(dialog, "regview-region0-dialog");
        }
        window->close();
    }
}

// The memory window after a sequential fill of s0 in 16-bit units on a 6273, and its fill options.
void MemoryWindow() {
    Program program({Chip6273});
    program.frame->OpenToolWindow(ViewMemory);
    auto* window = qobject_cast<CMemoryWindow*>(program.frame->ToolWidget(ViewMemory));
    if (!window) return;
    constexpr uint32_t kStep = 0x0101;
    window->SetFillDialogRunner([](QWidget*) { return FillOptions{FillMode::Sequential, 0, kStep, 0x100, {}}; });
    window->WidthButton(2)->click();
    window->FillButton()->click();
    Save(*window, "memory-window");
    CFillOptionsDlg fill(window, program.app->Context().Ask());
    Save(fill, "memory-fill");
    window->close();
}

// Two run-time detail dialogs: status boxes beside controls, and one group box per pin.
void RunTimeDialogs() {
    struct Shot {
        ChipType chip;
        DialogId dialog;
        uint32_t value;
        const char* name;
    };
    for (const Shot& shot : {Shot{Chip6273, DialogId::InterruptControlStatus6273, 0x0F20090B, "regview-6273-interrupt-dialog"},
                             Shot{Chip6275, DialogId::GeneralPurposeIo, 0x00000124, "regview-6275-gpio-dialog"}}) {
        Program program({shot.chip});
        BitFieldModel model(*FindDialogLayout(shot.dialog), shot.value, program.app->Context());
        CBitFieldDialog dialog(model, program.frame.get());
        Save(dialog, shot.name);
    }
}

// The 6273's EEPROM window on its board with the boundary dialog, the
// 6275's on its board, and the Q620's as the file utility with its shipped
// default loaded.
void EepromViews() {
    {
        Program program({Chip6273});
        program.frame->RunCommand(CmdSerialEeprom);
        auto* window = qobject_cast<CEepromView*>(program.frame->ToolWidget(View6273Eeprom));
        if (window) {
            Save(*window, "eeprom-6273");
            BitFieldModel boundary(BoundaryDialogLayout(), 0x00300021, program.app->Context());
            CBitFieldDialog dialog(boundary, window);
            Save(dialog, "eeprom-6273-boundary-dialog");
            window->close();
        }
    }
    {
        Program program({Chip6275});
        program.frame->RunCommand(CmdSerialEeprom);
        if (QWidget* window = program.frame->ToolWidget(View6275Eeprom)) {
            Save(*window, "eeprom-6275");
            window->close();
        }
    }
    Program program({});
    program.frame->Model().SetEditChip(ChipQ620);
    program.frame->RunCommand(CmdSerialEeprom);
    auto* window = qobject_cast<CEepromView*>(program.frame->ToolWidget(ViewQ620Eeprom));
    if (!window) return;
    const auto data = RunningExecutable() ? DataDirectoryFor(*RunningExecutable()) : std::nullopt;
    if (data) {
        const std::string path = (*data / "eeprom" / "q620" / "default.eep").string();
        window->SetFileChooser([path](bool) { return std::optional<std::string>(path); });
        window->Button("Load &File")->click();
    }
    Save(*window, "eeprom-q620-file-utility");
    window->close();
}

void SplashScreens() {
    for (const bool noDevices : {false, true}) {
        CSplashWnd splash("3.20");
        splash.setAttribute(Qt::WA_DeleteOnClose, false);
        splash.SetResult(noDevices, noDevices ? 1 : -1);
        Save(splash, noDevices ? "splash-none" : "splash-pci");
        splash.Dismiss();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationDisplayName("Tarvik");
    QApplication::setStyle(new ProgramStyle);
    QApplication::setWindowIcon(AppIcon());
    QStandardPaths::setTestModeEnabled(true);  // the pictures leave the user's settings alone
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvik-screenshots DIR\n");
        return 2;
    }
    g_out = QDir(argv[1]);
    if (!g_out.mkpath(".")) return 1;
    SplashScreens();
    MainWindows();
    RegisterViews();
    MemoryWindow();
    RunTimeDialogs();
    EepromViews();
    return 0;
}
