/*
 * Keeps pixel scroll positions inside ranges derived from the font metrics and client size. Each
 * change of metrics or size recomputes both maxima and clamps the positions. Scroll actions move a
 * position by a line, by a page or to an end before clamping. The covering queries map client
 * pixels back to grid cells through the current offsets.
 */
#include "console/PaneScroll.h"

#include <algorithm>

#include "console/TextGrid.h"

void PaneScroll::SetMetrics(int charWidth, int lineHeight) {
    // Metrics below 1 become 1, so the divisions in FollowCursor and the covering queries never
    // divide by zero.
    m_charWidth = std::max(charWidth, 1);
    m_lineHeight = std::max(lineHeight, 1);
    UpdateRanges();
}

void PaneScroll::Resize(int clientWidth, int clientHeight) {
    m_clientWidth = std::max(clientWidth, 0);
    m_clientHeight = std::max(clientHeight, 0);
    UpdateRanges();
    m_x = -kLeftMargin;
}

void PaneScroll::Reset() {
    m_x = -kLeftMargin;
    m_y = 0;
    UpdateRanges();
}

void PaneScroll::UpdateRanges() {
    // The range is the grid's full pixel height less the client height, and 0 when the whole grid
    // fits.
    m_maxY = std::max(m_lineHeight * kGridRows - m_clientHeight, 0);
    m_maxX = std::max(m_charWidth * kGridColumns - m_clientWidth, 0);
    ClampVertical();
    ClampHorizontal();
}

void PaneScroll::ClampVertical() { m_y = std::clamp(m_y, 0, m_maxY); }

void PaneScroll::ClampHorizontal() {
    m_x = std::min(m_x, m_maxX);
    // Any position at or left of column 0's start snaps to -kLeftMargin, so the margin is either
    // shown whole or not at all.
    if (m_x <= 0) m_x = -kLeftMargin;
}

namespace {

struct Steps {
    int lineBack;
    int lineForward;
    int page;
    int end;
};

int Moved(ScrollAction action, int current, int position, const Steps& steps) {
    switch (action) {
    case ScrollAction::LineBack: return current - steps.lineBack;
    case ScrollAction::LineForward: return current + steps.lineForward;
    case ScrollAction::PageBack: return current - steps.page;
    case ScrollAction::PageForward: return current + steps.page;
    case ScrollAction::ToStart: return 0;
    case ScrollAction::ToEnd: return steps.end;
    case ScrollAction::ToPosition: return position;
    }
    return current;
}

}  // namespace

void PaneScroll::Vertical(ScrollAction action, int position) {
    m_y = Moved(action, m_y, position, {m_lineHeight, m_lineHeight, m_clientHeight, m_maxY});
    ClampVertical();
}

void PaneScroll::Horizontal(ScrollAction action, int position) {
    // Moving right also leaves the margin in one step.
    m_x = Moved(action, m_x, position, {m_charWidth, m_charWidth + kLeftMargin, m_clientWidth, m_maxX});
    ClampHorizontal();
}

void PaneScroll::FollowCursor(int cursorRow) {
    const int visibleRows = m_clientHeight / m_lineHeight;
    // A client area of fewer than two rows (a pane not laid out yet, a
    // splitter dragged almost shut) puts the cursor row at the top instead
    // of scrolling it out of view.
    const int wanted = std::min(cursorRow - (visibleRows - 2), cursorRow) * m_lineHeight;
    if (wanted > m_y) {
        m_y = wanted;
        ClampVertical();
    }
}

PaneScroll::Span PaneScroll::RowsCovering(int top, int bottom) const {
    const int first = std::clamp((top + m_y) / m_lineHeight, 0, kGridRows - 1);
    const int last = std::clamp((bottom - 1 + m_y) / m_lineHeight, 0, kGridRows - 1);
    return {first, last};
}

PaneScroll::Span PaneScroll::ColumnsCovering(int left, int right) const {
    const int first = std::clamp((left + m_x) / m_charWidth, 0, kGridColumns - 1);
    const int last = std::clamp((right - 1 + m_x) / m_charWidth, 0, kGridColumns - 1);
    return {first, last};
}
