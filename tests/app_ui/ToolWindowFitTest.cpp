// Every window of every chip on a small screen at normal scale and on a
// large one at 1.5 times: no window is larger than the screen, and every
// button and field lies in the window or in a form that scrolls to it.
// Run as `tool_window_fit_tests WIDTHxHEIGHT SCALE`; the screen is the
// offscreen platform's.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/FrameTables.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/HotLinksDlg.h"
#include "app/ui/PropertySheet.h"
#include "app/ui/SelectOptionDlg.h"
#include "regviews/BitFieldModel.h"
#include "regviews/ui/BitFieldDialog.h"
#include "support/ScriptedPrompter.h"
#include "support/SimulatedProgram.h"

namespace {

// Set by ConfigureScreen to the command line's size divided by the scale and rounded, so 1920x1080
// at 1.5 gives 1280x720; each parameterised test checks the primary screen against it.
QSize g_screen;  // the screen asked for on the command line, in logical pixels

// Names a widget by its class and, for a button or line edit, its text, e.g. QPushButton "OK"; any
// other widget gets empty quotes.
std::string Describe(const QWidget* widget) {
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
    else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) text = edit->text();
    return QStringLiteral("%1 \"%2\"").arg(widget->metaObject()->className(), text).toStdString();
}

// The kinds of widget whose reach is checked; labels, frames and scroll bars are not among them.
bool IsControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}

// A control's own parts (a combo box's line edit, a scroll bar's arrows) are not checked apart.
bool InsideAControl(const QWidget* widget, const QWidget* window) {
    // Walks the ancestors up to but not including `window`; scroll bars count here so that their
    // own buttons are skipped, although they are not controls themselves.
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (IsControl(up) || qobject_cast<const QScrollBar*>(up)) return true;
    return false;
}

// Empty when `control` can be brought into view: it lies inside each widget
// around it, or inside a form its scroll area scrolls that way.
std::string Unreachable(const QWidget* control, const QWidget* window) {
    // `area` starts in the control's own coordinates and is moved into each ancestor's coordinates
    // in turn.
    QRect area = control->rect();
    const QWidget* child = control;
    for (const QWidget* up = control->parentWidget(); up; child = up, up = up->parentWidget()) {
        // Adding the child's position maps the rectangle from the child's coordinates into `up`'s.
        area.translate(child->pos());
        // The widget that a scroll area shows is the child of its viewport, so it may be larger
        // than `up`; it is only out of reach along an axis whose scroll bar is always off.
        const auto* scroller = up->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(up->parentWidget()) : nullptr;
        if (scroller && scroller->viewport() == up) {
            const bool across = scroller->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            const bool down = scroller->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            const QRect view = up->rect();
            // For example, a viewport 300 wide with its horizontal bar always off fails a control
            // that reaches x=350; with the bar allowed, any x passes.
            if ((!across && (area.left() < view.left() || area.right() > view.right())) ||
                (!down && (area.top() < view.top() || area.bottom() > view.bottom())))
                return "out of its scroll area's reach";
            // From here on the ancestors only have to hold the viewport, not the whole scrolled
            // form.
            area = view;  // what the viewport shows of it
        } else if (!up->rect().contains(area)) {
            return QStringLiteral("outside %1 (%2,%3 %4x%5 in %6x%7)")
                .arg(up->metaObject()->className())
                .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())
                .arg(up->width()).arg(up->height())
                .toStdString();
        }
        // The window itself is checked against the screen by ExpectFits, so the walk stops once
        // the window has held the rectangle.
        if (up == window) break;
    }
    return {};
}

// Shows the window, lets Settle run, and then checks three things: the framed window lies in the
// screen's available area, its minimum size is no larger than that area, and each visible control
// that is not part of another control is in reach.
void ExpectFits(QWidget* window) {
    ASSERT_NE(window, nullptr);
    window->show();
    Settle();
    SCOPED_TRACE(window->windowTitle().toStdString());
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << "window " << window->width() << "x" << window->height() << " at " << window->x() << "," << window->y()
        << " on a screen of " << screen.width() << "x" << screen.height();
    // A minimum larger than the screen would stop the window from being shrunk to fit, even where
    // its present geometry passes the check above.
    EXPECT_LE(window->minimumWidth(), screen.width());
    EXPECT_LE(window->minimumHeight(), screen.height());
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        // Hidden controls cannot be reached anyway, and the parts of a combo box or spin box are
        // checked as that one control.
        if (!IsControl(control) || !control->isVisibleTo(window) || InsideAControl(control, window)) continue;
        const std::string why = Unreachable(control, window);
        EXPECT_TRUE(why.empty()) << Describe(control) << ": " << why;
    }
}

class EveryWindow : public ::testing::TestWithParam<ChipType> {
protected:
    ScriptedPrompter prompter;
};

TEST_P(EveryWindow, FitsTheScreenWithEveryControlInReach) {
    // If the platform did not take the configured screen, every later check would be measured
    // against some other size.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), g_screen);
    const ChipType chip = GetParam();
    SimulatedProgram program(prompter, chip);
    program.frame->show();
    ExpectFits(program.frame.get());
    // The Chip6275 gets no download view, and the Q620 CPU view is left out here; it is opened by
    // the test below, whose SimulatedProgram has a third argument and asserts program.connected
    // first.
    std::vector<int> views{ViewSelectDevice, ViewMemory, EepromViewFor(chip)};
    if (chip != Chip6275) views.push_back(ViewDownload);
    for (const RegisterCommand& command : RegisterMenuFor(chip)->commands)
        if (command.viewNumber != ViewQ620Cpu) views.push_back(command.viewNumber);
    for (const int view : views) {
        SCOPED_TRACE(view);
        program.frame->OpenToolWindow(view);
        QWidget* window = program.frame->ToolWidget(view);
        ExpectFits(window);
        // Each window is closed before the next view is opened; `window` may be null, which
        // ExpectFits has already reported.
        if (window) window->close();
        Settle();
    }
}

// Each instance is named "Chip" followed by the chip's simName.
INSTANTIATE_TEST_SUITE_P(Chips, EveryWindow, ::testing::Values(Chip6271, Chip6273, ChipQ620, Chip6275),
                         [](const auto& test) { return "Chip" + std::string(ChipInfoFor(test.param)->simName); });

TEST(SerialWindows, TheQ620CpuRegistersFitTheScreen) {
    ScriptedPrompter prompter;
    SimulatedProgram program(prompter, ChipQ620, true);
    ASSERT_TRUE(program.connected);
    program.frame->OpenToolWindow(ViewQ620Cpu);
    ExpectFits(program.frame->ToolWidget(ViewQ620Cpu));
}

TEST(Dialogs, EveryDetailDialogFitsTheScreen) {
    ScriptedPrompter prompter;
    SimulatedProgram program(prompter, ChipQ620);
    // One dialog is built for each layout, over a model at 0 with the frame as parent.
    for (const DialogLayout* layout : DialogLayouts()) {
        BitFieldModel model(*layout, 0, program.app->Context());
        CBitFieldDialog dialog(model, program.frame.get());
        ExpectFits(&dialog);
    }
}

TEST(Dialogs, TheStartupAndSettingsDialogsFitTheScreen) {
    ScriptedPrompter prompter;
    SimulatedProgram program(prompter, Chip6273);
    // The lambda given to the dialog always answers false.
    CSelectOptionDlg option(program.frame.get(), program.app->Context(), true, [] { return false; });
    ExpectFits(&option);
    CProperty sheet(program.frame.get(), *program.app, program.frame->PaneFontOf(PaneRole::Console));
    ExpectFits(&sheet);
    CHotLinksDlg hotLinks(program.frame.get(), program.app->Doc(), prompter);
    ExpectFits(&hotLinks);
    CAboutDlg about(program.frame.get(), program.app->SdkVersionText());
    ExpectFits(&about);
}

// The offscreen platform's one screen, as the command line gives it.
bool ConfigureScreen(int argc, char** argv, QTemporaryDir& dir) {
    int width = 0, height = 0;
    // InitGoogleTest has already removed gtest's own flags, so argv[1] and argv[2] are the size
    // and scale, e.g. "1280x720" and "1.5".
    if (argc < 3 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2) return false;
    const double scale = std::atof(argv[2]);
    // atof yields 0 for text that is not a number, so such a scale is refused here too.
    if (width <= 0 || height <= 0 || scale <= 0) return false;
    const QString path = dir.filePath("screen.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Writes one screen at the origin with the given size in physical pixels.
    file.write(QStringLiteral(R"({"screens": [{"name": "fit", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96}]})")
                   .arg(width).arg(height).toUtf8());
    file.close();
    // Both variables are read when QApplication is created, which is why main calls this before
    // constructing it.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
    qputenv("QT_SCALE_FACTOR", argv[2]);
    g_screen = QSize(qRound(width / scale), qRound(height / scale));
    return true;
}

}  // namespace

// The temporary directory lives until main returns, so the screen file still exists when
// QApplication reads it; a bad command line exits with 2 before any test runs.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir dir;
    if (!ConfigureScreen(argc, argv, dir)) {
        std::fprintf(stderr, "usage: tool_window_fit_tests WIDTHxHEIGHT SCALE [gtest options]\n");
        return 2;
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
