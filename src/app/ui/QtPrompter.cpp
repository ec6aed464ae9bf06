#include "app/ui/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace {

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

PromptAnswer ShowBox(const std::string& text, PromptButtons buttons, PromptIcon icon) {
    QMessageBox box(BoxIcon(icon), QApplication::applicationDisplayName(), QString::fromStdString(text),
                    BoxButtons(buttons), QApplication::activeWindow());
    switch (box.exec()) {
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

}  // namespace

PromptAnswer CQtPrompter::Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) {
    if (QThread::currentThread() == qApp->thread()) return ShowBox(text, buttons, icon);
    PromptAnswer answer = PromptAnswer::Cancel;
    QMetaObject::invokeMethod(
        qApp, [&] { answer = ShowBox(text, buttons, icon); }, Qt::BlockingQueuedConnection);
    return answer;
}
