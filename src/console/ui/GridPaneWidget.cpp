/*
 * Paints a text grid on the scroll area's viewport and keeps a PaneScroll and the two Qt scroll
 * bars in step. Scroll bar actions, key presses, resizes and font changes first update the
 * PaneScroll. ShowScrollState then copies its range, steps and position into the bars with their
 * signals blocked, and asks for a repaint. The grid reports changes through the GridObserver
 * calls, possibly from other threads, and those calls only post work to this widget's thread,
 * where painting and scrolling happen. Without an attached grid the pane paints only its
 * background.
 */
#include "console/ui/GridPaneWidget.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// Cells hold 8-bit characters; control characters show as blanks.
QString CellText(const std::string& row, int first, int last) {
    // fromLatin1 maps each byte to the code point of the same value, so the string has exactly one
    // character per cell, last - first + 1 of them.
    QString text = QString::fromLatin1(row.data() + first, last - first + 1);
    for (QChar& c : text)
        if (c.unicode() < 0x20) c = QLatin1Char(' ');
    return text;
}

// Maps slider actions onto the pane's own scroll rules. ScrollBarAction drops SliderMove and
// SliderNoAction before calling this, so the default covers only the remaining actions.
ScrollAction ActionOf(int sliderAction) {
    switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub: return ScrollAction::LineBack;
    case QAbstractSlider::SliderSingleStepAdd: return ScrollAction::LineForward;
    case QAbstractSlider::SliderPageStepSub: return ScrollAction::PageBack;
    case QAbstractSlider::SliderPageStepAdd: return ScrollAction::PageForward;
    case QAbstractSlider::SliderToMinimum: return ScrollAction::ToStart;
    case QAbstractSlider::SliderToMaximum: return ScrollAction::ToEnd;
    default: return ScrollAction::ToPosition;
    }
}

}  // namespace

GridPaneWidget::GridPaneWidget(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        // Dragging the thumb scrolls only when it is released.
        bar->setTracking(false);
        const Qt::Orientation orientation = bar->orientation();
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, orientation](int action) { ScrollBarAction(orientation, action); });
        // valueChanged carries a finished drag. It also follows each action, carrying the position
        // that ScrollBarAction set on the slider.
        connect(bar, &QAbstractSlider::valueChanged, this,
                [this, orientation](int value) { ScrollBarReleased(orientation, value); });
    }
    // Measured when its font is set or it is polished for showing, whichever
    // comes first: nothing measures text while the window is being built.
}

// Clears the grid's observer so that a grid outliving the pane does not call back into a destroyed
// widget.
GridPaneWidget::~GridPaneWidget() { DetachGrid(); }

// Replaces m_grid without detaching any grid attached before. From here on the grid reports its
// changes to this pane.
void GridPaneWidget::AttachGrid(TextGrid& grid) {
    m_grid = &grid;
    grid.SetObserver(this);
    viewport()->update();
}

void GridPaneWidget::DetachGrid() {
    if (m_grid) m_grid->SetObserver(nullptr);
    m_grid = nullptr;
}

void GridPaneWidget::SetColours(const QColor& text, const QColor& background) {
    m_text = text;
    m_background = background;
    viewport()->update();
}

void GridPaneWidget::ResetView() {
    m_scroll.Reset();
    Measure();
}

void GridPaneWidget::Measure() {
    const QFontMetrics metrics(font());
    // The line height includes the font's leading, so rows are spaced as the font asks rather than
    // glyph to glyph.
    m_scroll.SetMetrics(metrics.averageCharWidth(), metrics.height() + metrics.leading());
    m_scroll.Resize(viewport()->width(), viewport()->height());
    // With new metrics the view may show a different number of rows, so it is scrolled again to
    // keep the cursor row in view.
    if (m_grid) m_scroll.FollowCursor(m_grid->Cursor().row);
    ShowScrollState();
}

void GridPaneWidget::PageUp() {
    m_scroll.Vertical(ScrollAction::PageBack);
    ShowScrollState();
}

void GridPaneWidget::ShowScrollState() {
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    // Blocking both bars keeps setRange and setValue from emitting valueChanged, which would feed
    // the same position back through ScrollBarReleased.
    const QSignalBlocker blockVertical(vertical);
    const QSignalBlocker blockHorizontal(horizontal);
    vertical->setRange(0, m_scroll.MaxY());
    vertical->setSingleStep(m_scroll.LineHeight());
    vertical->setPageStep(m_scroll.ClientHeight());
    vertical->setValue(m_scroll.Y());
    horizontal->setRange(0, m_scroll.MaxX());
    horizontal->setSingleStep(m_scroll.CharWidth());
    horizontal->setPageStep(m_scroll.ClientWidth());
    // The slider never takes a negative position, even when the pane's X is below 0.
    horizontal->setValue(std::max(m_scroll.X(), 0));
    viewport()->update();
}

void GridPaneWidget::ScrollBarAction(Qt::Orientation orientation, int action) {
    // SliderMove comes during a drag, which waits for release; SliderNoAction has nothing to do.
    if (action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction) return;
    const ScrollAction scroll = ActionOf(action);
    if (orientation == Qt::Vertical)
        m_scroll.Vertical(scroll);
    else
        m_scroll.Horizontal(scroll);
    // Take the position from the pane's rules instead of the slider's step.
    QScrollBar* bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    // The slider applies its position only after actionTriggered returns. Setting the position
    // here therefore makes the value the slider then takes, and the valueChanged that follows, the
    // pane's own position.
    bar->setSliderPosition(orientation == Qt::Vertical ? m_scroll.Y() : std::max(m_scroll.X(), 0));
    viewport()->update();
}

void GridPaneWidget::ScrollBarReleased(Qt::Orientation orientation, int value) {
    if (orientation == Qt::Vertical)
        m_scroll.Vertical(ScrollAction::ToPosition, value);
    else
        m_scroll.Horizontal(ScrollAction::ToPosition, value);
    viewport()->update();
}

void GridPaneWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    // A disabled pane is filled in a fixed grey, whatever its background colour.
    painter.fillRect(area, isEnabled() ? m_background : QColor(0xC0, 0xC0, 0xC0));
    if (!m_grid) return;
    painter.setFont(font());
    painter.setPen(m_text);
    painter.setBackground(m_background);
    // Opaque mode paints each glyph's cell in the background colour behind the text.
    painter.setBackgroundMode(Qt::OpaqueMode);
    // Only the rows and columns under the exposed rectangle are fetched and drawn. QRect's bottom
    // and right are inclusive, hence the +1.
    const auto rows = m_scroll.RowsCovering(area.top(), area.bottom() + 1);
    const auto columns = m_scroll.ColumnsCovering(area.left(), area.right() + 1);
    const std::vector<std::string> text = m_grid->Rows(rows.first, rows.last - rows.first + 1);
    const int ascent = QFontMetrics(font()).ascent();
    // Rows() may hand back fewer rows than asked for, so the loop runs over what came back.
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        const int row = rows.first + i;
        // Baseline of a row: for row 5, LineHeight 16, Y 32 and ascent 12, y is 80 - 32 + 12 = 60.
        // x is the first drawn column's left edge less the horizontal scroll.
        painter.drawText(columns.first * m_scroll.CharWidth() - m_scroll.X(),
                         row * m_scroll.LineHeight() - m_scroll.Y() + ascent,
                         CellText(text[static_cast<size_t>(i)], columns.first, columns.last));
    }
    // The pane that has the keyboard wears a frame in the highlight colour.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), kFocusFrameWidth));
        painter.setBrush(Qt::NoBrush);
        // Inset by one pixel so that the 2-pixel pen, centred on the rectangle's edge, stays
        // inside the viewport.
        painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
    }
}

void GridPaneWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The new viewport size changes the scroll range and page steps, so the bars are shown again.
    m_scroll.Resize(viewport()->width(), viewport()->height());
    ShowScrollState();
}

bool GridPaneWidget::event(QEvent* event) {
    // Polish comes before the first show, so the first measuring uses the font the pane will show.
    if (event->type() == QEvent::Polish) Measure();
    // The focus frame depends on focus, so gaining or losing focus repaints.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) viewport()->update();
    return QAbstractScrollArea::event(event);
}

void GridPaneWidget::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Measures after the base class has handled the change, when font() already returns the new
    // font.
    if (event->type() == QEvent::FontChange) Measure();
}

void GridPaneWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp: m_scroll.Vertical(ScrollAction::PageBack); break;
    case Qt::Key_PageDown: m_scroll.Vertical(ScrollAction::PageForward); break;
    case Qt::Key_Home:
        m_scroll.Vertical(ScrollAction::ToStart);
        m_scroll.Horizontal(ScrollAction::ToStart);
        break;
    case Qt::Key_End:
        m_scroll.Vertical(ScrollAction::ToEnd);
        m_scroll.Horizontal(ScrollAction::ToEnd);
        break;
    case Qt::Key_Left: m_scroll.Vertical(ScrollAction::LineBack); break;
    case Qt::Key_Right: m_scroll.Vertical(ScrollAction::LineForward); break;
    // Up and Down belong to the derived pane. They return before ShowScrollState because they
    // change no scroll state here.
    case Qt::Key_Up: ArrowUp(); return;
    case Qt::Key_Down: ArrowDown(); return;
    default: {
        // Keys with text are typed byte by byte in Latin-1. Keys without text, such as modifiers,
        // go on to the base class.
        const QByteArray text = event->text().toLatin1();
        if (text.isEmpty()) return QAbstractScrollArea::keyPressEvent(event);
        for (char key : text) TypeCharacter(key);
        return;
    }
    }
    ShowScrollState();
}

void GridPaneWidget::GridChanged() {
    // Changes that arrive before the posted redraw runs collapse into one: exchange returns true
    // while a redraw is already queued.
    if (m_redrawPosted.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag clears before the repaint, so a change arriving during or after it posts
            // another redraw.
            m_redrawPosted = false;
            viewport()->update();
        },
        Qt::QueuedConnection);
}

void GridPaneWidget::CursorLineAdvanced(int row) {
    // Only the latest row is kept, and a post is made only when none was pending (-1). Rows 10, 11
    // and 12 arriving before the event loop runs give one post, which follows row 12.
    if (m_cursorRow.exchange(row) >= 0) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Taking the row and resetting to -1 in one step lets the next advance post again.
            m_scroll.FollowCursor(m_cursorRow.exchange(-1));
            ShowScrollState();
        },
        Qt::QueuedConnection);
}

void GridPaneWidget::Bell() {
    // The beep runs on this widget's thread, not on the thread that wrote the grid.
    QMetaObject::invokeMethod(this, [] { QApplication::beep(); }, Qt::QueuedConnection);
}
