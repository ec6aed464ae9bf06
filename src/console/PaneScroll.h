#pragma once
// Scroll state of a text pane in pixels: the ranges follow the font metrics
// and the client size, the positions follow scroll-bar actions and keys.
// Horizontally a position at or below 0 becomes -kLeftMargin, which leaves a
// margin to the left of column 0.

enum class ScrollAction { LineBack, LineForward, PageBack, PageForward, ToStart, ToEnd, ToPosition };

class PaneScroll {
public:
    static constexpr int kLeftMargin = 20;

    // Average character width and line height of the pane's font.
    void SetMetrics(int charWidth, int lineHeight);
    void Resize(int clientWidth, int clientHeight);
    // Positions and ranges back to their start values.
    void Reset();

    void Vertical(ScrollAction action, int position = 0);
    void Horizontal(ScrollAction action, int position = 0);
    // After a new line: scroll down so that the cursor row stays above the
    // bottom line of the client area, and never above its top line.
    void FollowCursor(int cursorRow);

    int X() const { return m_x; }
    int Y() const { return m_y; }
    int MaxX() const { return m_maxX; }
    int MaxY() const { return m_maxY; }
    int CharWidth() const { return m_charWidth; }
    int LineHeight() const { return m_lineHeight; }
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }

    // Grid rows and columns covered by the client-area rectangle
    // [top, bottom) x [left, right), clipped to the grid; inclusive bounds.
    struct Span {
        int first;
        int last;
    };
    Span RowsCovering(int top, int bottom) const;
    Span ColumnsCovering(int left, int right) const;

private:
    void UpdateRanges();
    void ClampVertical();
    void ClampHorizontal();

    int m_charWidth = 8;
    int m_lineHeight = 16;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_maxX = 0;
    int m_maxY = 0;
    int m_x = -kLeftMargin;
    int m_y = 0;
};
