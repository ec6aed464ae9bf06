/*
 * Shows a frameless, always-on-top start-up picture that closes itself after kShowMs or on the
 * first key or mouse press anywhere in the application, caught by an application-wide event
 * filter. SetResult stores the scan outcome and repaints; until then paintEvent draws only the
 * picture. Dismiss is the single way out: it acts once, removes the filter, closes the widget and
 * emits Gone with the stored result.
 */
#include "app/ui/SplashWnd.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "app/ui/Artwork.h"
#include "app/ui/UiText.h"

namespace {

constexpr int kShowMs = 2000;

// Only left, right and middle presses dismiss; other buttons pass through.
bool DismissingInput(const QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: return true;
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress: {
            const auto button = static_cast<const QMouseEvent*>(event)->button();
            return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
        }
        default: return false;
    }
}

}  // namespace

CSplashWnd::CSplashWnd(const std::string& sdkVersion)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_sdkVersion(sdkVersion) {
    // Closing deletes the widget, and the destructor removes the filter again in case Dismiss
    // never ran.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(SplashPictureSize());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CSplashWnd::Dismiss);
    m_timer.start(kShowMs);
    qApp->installEventFilter(this);
}

CSplashWnd::~CSplashWnd() { qApp->removeEventFilter(this); }

void CSplashWnd::SetResult(bool noDevices, int matchState) {
    // Stored as 0 or 1, so kScanPending (100) still means that no result has come.
    m_noDevices = noDevices ? 1 : 0;
    m_matchState = matchState;
    update();
}

void CSplashWnd::Dismiss() {
    // The timer and an input event can both call this; m_gone makes the second call do nothing, so
    // Gone is emitted once.
    if (m_gone) return;
    m_gone = true;
    m_timer.stop();
    qApp->removeEventFilter(this);
    close();
    // With WA_DeleteOnClose, close() defers the deletion, so the members read here are still
    // valid.
    emit Gone(m_noDevices, m_matchState);
}

bool CSplashWnd::eventFilter(QObject* /*watched*/, QEvent* event) {
    // Once dismissed, every event passes through untouched.
    if (m_gone) return false;
    // Claiming the key before shortcuts see it lets the key press itself
    // come here, where it is swallowed.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // Events that are not a dismissing press, such as mouse moves or releases, go on as usual.
    if (!DismissingInput(event)) return false;
    Dismiss();
    return true;
}

void CSplashWnd::paintEvent(QPaintEvent* /*event*/) {
    // Drawn when first shown, so that it does not hold up the main window.
    if (m_picture.isNull()) m_picture = SplashPicture();
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
    // Before SetResult only the picture shows.
    if (m_noDevices == kScanPending) return;

    const SplashText text = SplashTexts(m_noDevices != 0, m_sdkVersion);
    // unit is pixels per point in whole numbers: at 96 dpi it is 1 and the text is 26 pixels high,
    // at 144 dpi it is 2 and 52 pixels.
    const int unit = logicalDpiY() / 72;
    const int height = unit * 26;
    QFont large("Courier New");
    large.setStyleHint(QFont::TypeWriter);
    large.setPixelSize(height);
    large.setBold(true);
    large.setItalic(true);
    QFont small = large;
    small.setItalic(false);
    small.setPixelSize(height - 8);

    const int x = m_picture.width() / 5;
    int y = m_picture.height() / 4;
    const int width = m_picture.width() - x;
    p.setFont(large);
    p.setPen(QColor(0xffffff));
    p.drawText(QRect(x, y, width, height + 4), Qt::AlignLeft | Qt::AlignTop, Qs(text.headline));
    // These line steps are fixed pixel counts, not scaled by unit.
    y += 30;
    p.setPen(QColor(0x9fd0ff));
    p.drawText(QRect(x, y, width, height + 4), Qt::AlignLeft | Qt::AlignTop, Qs(text.subline));
    y += 80;
    p.setFont(small);
    p.setPen(QColor(0xd6e4f5));
    for (const std::string& line : text.details) {
        p.drawText(QRect(x, y, width, height), Qt::AlignLeft | Qt::AlignTop, Qs(line));
        y += 20;
    }
}
