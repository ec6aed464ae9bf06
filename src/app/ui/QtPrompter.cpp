#include "app/ui/QtPrompter.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QThread>

#include <algorithm>

namespace {

// Of the screen's width a box may take to keep its lines whole.
constexpr double kMaxScreenShare = 0.8;

QMessageBox::Icon BoxIcon(PromptIcon icon) {
    switch (icon) {
        case PromptIcon::Information: return QMessageBox::Information;
        case PromptIcon::Warning: return QMessageBox::Warning;
        case PromptIcon::Error: return QMessageBox::Critical;
        case PromptIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(PromptButtons buttons) {
    switch (buttons) {
        case PromptButtons::Ok: return QMessageBox::Ok;
        case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

PromptAnswer Answer(int result, PromptButtons buttons) {
    switch (result) {
        case QMessageBox::Yes: return PromptAnswer::Yes;
        case QMessageBox::No: return PromptAnswer::No;
        case QMessageBox::Cancel: return PromptAnswer::Cancel;
        default: break;
    }
    // Closing a question box with Escape or the title bar counts as its last button.
    return buttons == PromptButtons::Ok ? PromptAnswer::Ok
           : buttons == PromptButtons::YesNo ? PromptAnswer::No
                                             : PromptAnswer::Cancel;
}

// The message box breaks lines at a width of its own; its text label is
// given room for the longest line instead.
void KeepLinesWhole(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    if (!label) return;
    int longest = 0;
    for (const QString& line : label->text().split('\n'))
        longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
    const QScreen* screen = box.screen();
    const int limit = screen ? static_cast<int>(screen->availableGeometry().width() * kMaxScreenShare) : longest;
    label->setMinimumWidth(std::min(longest, limit));
}

// What follows an answer may keep this thread from handling events for a
// while (a FLASH erase): the windows are drawn again at once, so that none
// keeps a picture of the box where it stood.
void RedrawWindows() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->repaint();
}

}  // namespace

PromptOwner PromptOwnerOf(QWidget* widget) { return widget ? widget->window() : nullptr; }

// Remembers the program's window that last had a key press or a mouse click.
class CQtPrompter::InputTracker : public QObject {
public:
    InputTracker() { qApp->installEventFilter(this); }
    QWidget* ActedIn() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            if (!qobject_cast<QMessageBox*>(window)) m_window = window;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

CQtPrompter::CQtPrompter() : m_tracker(std::make_unique<InputTracker>()) {}

CQtPrompter::~CQtPrompter() = default;

PromptOwner CQtPrompter::SetOwner(PromptOwner owner) {
    const PromptOwner previous = m_owner.data();
    m_owner = static_cast<QWidget*>(const_cast<void*>(owner));
    return previous;
}

QWidget* CQtPrompter::Owner() const {
    if (m_owner) return m_owner;
    if (QWidget* actedIn = m_tracker->ActedIn(); actedIn && actedIn->isVisible()) return actedIn;
    return m_mainWindow;
}

PromptAnswer CQtPrompter::Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) {
    const auto show = [&](QWidget* owner) {
        const int result = MakeMessageBox(text, buttons, icon, owner)->exec();
        RedrawWindows();
        return Answer(result, buttons);
    };
    if (QThread::currentThread() == qApp->thread()) return show(Owner());
    PromptAnswer answer = PromptAnswer::Cancel;
    QMetaObject::invokeMethod(
        qApp, [&] { answer = show(m_mainWindow); }, Qt::BlockingQueuedConnection);
    return answer;
}

std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& text, PromptButtons buttons, PromptIcon icon,
                                            QWidget* owner) {
    auto box = std::make_unique<QMessageBox>(BoxIcon(icon), QApplication::applicationName(),
                                             QString::fromStdString(text), BoxButtons(buttons), owner);
    KeepLinesWhole(*box);
    return box;
}
