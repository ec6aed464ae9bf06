#include "app/ui/WindowFit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// The title bar and borders a window manager adds; not known before the
// window is mapped, so the room keeps them free.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 48;

QScreen* ScreenOf(const QWidget* widget) {
    if (widget) {
        if (QScreen* own = widget->screen()) return own;
        if (widget->parentWidget()) return widget->parentWidget()->screen();
    }
    return QGuiApplication::primaryScreen();
}

}  // namespace

QRect WindowRoom(const QWidget* widget) {
    const QScreen* screen = ScreenOf(widget);
    if (!screen) return {};
    const QRect available = screen->availableGeometry();
    return available.adjusted(0, 0, -kFrameAllowanceWidth, -kFrameAllowanceHeight);
}

QScrollArea* MakeFormScroller(QWidget* form, QWidget* parent) {
    auto* scroller = new QScrollArea(parent);
    scroller->setWidget(form);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    return scroller;
}

void FitToRoom(QWidget* window, QScrollArea* scroller) {
    window->ensurePolished();
    // Widgets polished on showing ask for their layouts again: done first, the sizes are final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (window->layout()) window->layout()->activate();
    QSize wanted = window->sizeHint();
    if (scroller && scroller->widget()) {
        // The window around the scroller's view, and the whole form in it:
        // the scroller's own hint is capped.
        const QSize around = window->size() - scroller->maximumViewportSize();
        const QWidget* form = scroller->widget();
        wanted = wanted.expandedTo(form->sizeHint().expandedTo(form->minimumSizeHint()) + around);
    }
    const QRect room = WindowRoom(window);
    if (scroller) {
        // A scroll bar needed one way takes room the other way.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
        if (wanted.height() > room.height()) wanted.rwidth() += bar;
        if (wanted.width() > room.width()) wanted.rheight() += bar;
    }
    window->resize(wanted);
    KeepInRoom(window);
}

void KeepInRoom(QWidget* window) {
    const QRect room = WindowRoom(window);
    if (room.isEmpty()) return;
    const QSize size = window->size().boundedTo(room.size()).expandedTo(window->minimumSize());
    if (size != window->size()) window->resize(size);
    const int x = std::clamp(window->x(), room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const int y = std::clamp(window->y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    if (x != window->x() || y != window->y()) window->move(x, y);
}
