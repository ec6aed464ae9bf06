#pragma once
// Draws a text grid in a monospaced font and scrolls over it; the console
// and terminal panes derive from it and decide where typed keys go. The grid
// is written from other threads: its notifications only schedule a redraw
// or a scroll on the user-interface thread.

#include <QAbstractScrollArea>
#include <QColor>

#include <atomic>

#include "console/PaneScroll.h"
#include "console/TextGrid.h"

class GridPaneWidget : public QAbstractScrollArea, private GridObserver {
public:
    ~GridPaneWidget() override;

    void SetColours(const QColor& text, const QColor& background);

    static constexpr int kFocusFrameWidth = 2;

protected:
    explicit GridPaneWidget(QWidget* parent);

    // The derived pane's grid; detached again before the grid goes away.
    void AttachGrid(TextGrid& grid);
    void DetachGrid();
    TextGrid& Grid() const { return *m_grid; }
    // After the grid was cleared: scroll state back to its start, font measured again.
    void ResetView();
    void Measure();
    void PageUp();

    virtual void TypeCharacter(char key) = 0;
    virtual void ArrowUp() = 0;
    virtual void ArrowDown() = 0;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int, int) override {}
    bool focusNextPrevChild(bool) override { return false; }  // Tab is a character here

private:
    void GridChanged() override;
    void CursorLineAdvanced(int row) override;
    void Bell() override;

    void ScrollBarAction(Qt::Orientation orientation, int action);
    void ScrollBarReleased(Qt::Orientation orientation, int value);
    void ShowScrollState();

    TextGrid* m_grid = nullptr;
    PaneScroll m_scroll;
    QColor m_text = Qt::black;
    QColor m_background = Qt::white;
    std::atomic<bool> m_redrawPosted{false};
    std::atomic<int> m_cursorRow{-1};  // a row to follow, -1 when none is pending
};
