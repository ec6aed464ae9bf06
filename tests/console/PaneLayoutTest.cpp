// Scrolling and print pagination of the text panes.

#include <gtest/gtest.h>

#include "console/PaneScroll.h"
#include "console/PrintLayout.h"

namespace {

PaneScroll Pane(int charWidth, int lineHeight, int width, int height) {
    PaneScroll scroll;
    scroll.SetMetrics(charWidth, lineHeight);
    scroll.Resize(width, height);
    return scroll;
}

}  // namespace

TEST(PaneScroll, RangesFollowGridAndClientSize) {
    const PaneScroll scroll = Pane(8, 16, 400, 160);
    EXPECT_EQ(scroll.MaxY(), 16 * 200 - 160);
    EXPECT_EQ(scroll.MaxX(), 8 * 100 - 400);
    EXPECT_EQ(scroll.X(), -PaneScroll::kLeftMargin);
    // A client area larger than the grid leaves nothing to scroll.
    const PaneScroll large = Pane(8, 16, 2000, 4000);
    EXPECT_EQ(large.MaxX(), 0);
    EXPECT_EQ(large.MaxY(), 0);
}

TEST(PaneScroll, VerticalActionsClampToTheRange) {
    PaneScroll scroll = Pane(8, 16, 400, 160);
    scroll.Vertical(ScrollAction::LineBack);
    EXPECT_EQ(scroll.Y(), 0);
    scroll.Vertical(ScrollAction::LineForward);
    EXPECT_EQ(scroll.Y(), 16);
    scroll.Vertical(ScrollAction::PageForward);
    EXPECT_EQ(scroll.Y(), 176);
    scroll.Vertical(ScrollAction::ToEnd);
    EXPECT_EQ(scroll.Y(), scroll.MaxY());
    scroll.Vertical(ScrollAction::PageForward);
    EXPECT_EQ(scroll.Y(), scroll.MaxY());
    scroll.Vertical(ScrollAction::ToPosition, 100);
    EXPECT_EQ(scroll.Y(), 100);
    scroll.Vertical(ScrollAction::ToStart);
    EXPECT_EQ(scroll.Y(), 0);
}

TEST(PaneScroll, HorizontalStartKeepsTheLeftMargin) {
    PaneScroll scroll = Pane(8, 16, 400, 160);
    scroll.Horizontal(ScrollAction::LineForward);
    EXPECT_EQ(scroll.X(), 8);  // one character plus the margin
    scroll.Horizontal(ScrollAction::LineBack);
    EXPECT_EQ(scroll.X(), -PaneScroll::kLeftMargin);
    scroll.Horizontal(ScrollAction::ToEnd);
    EXPECT_EQ(scroll.X(), 400);
    scroll.Resize(300, 160);
    EXPECT_EQ(scroll.X(), -PaneScroll::kLeftMargin);
}

TEST(PaneScroll, FollowsTheCursorOneLineAtATime) {
    PaneScroll scroll = Pane(8, 16, 400, 160);  // ten visible rows
    scroll.FollowCursor(8);
    EXPECT_EQ(scroll.Y(), 0);
    scroll.FollowCursor(9);
    EXPECT_EQ(scroll.Y(), 16);
    scroll.FollowCursor(10);
    EXPECT_EQ(scroll.Y(), 32);
    // Scrolled further down by the user, the view stays where it is.
    scroll.Vertical(ScrollAction::ToEnd);
    scroll.FollowCursor(11);
    EXPECT_EQ(scroll.Y(), scroll.MaxY());
}

TEST(PaneScroll, FollowingTheCursorNeverScrollsItOutAtTheTop) {
    // Client areas of fewer than two rows, as a pane has before its layout
    // gives it its size: the cursor row goes no higher than the top row.
    struct Case {
        int clientHeight;
        int cursorRow;
        int topRow;
    };
    const Case cases[] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {0, 5, 5}, {20, 5, 5}, {32, 5, 5}, {48, 5, 4}};
    for (const Case& c : cases) {
        PaneScroll scroll = Pane(8, 16, 400, c.clientHeight);
        scroll.FollowCursor(c.cursorRow);
        EXPECT_EQ(scroll.Y(), c.topRow * 16) << c.clientHeight << " pixels, cursor on row " << c.cursorRow;
    }
}

TEST(PaneScroll, CoveredRowsAndColumnsAreClippedToTheGrid) {
    PaneScroll scroll = Pane(8, 16, 400, 160);
    scroll.Vertical(ScrollAction::ToPosition, 32);
    const auto rows = scroll.RowsCovering(0, 160);
    EXPECT_EQ(rows.first, 2);
    EXPECT_EQ(rows.last, 11);
    const auto columns = scroll.ColumnsCovering(0, 400);  // margin: starts at column 0
    EXPECT_EQ(columns.first, 0);
    EXPECT_EQ(columns.last, 47);
    EXPECT_EQ(scroll.RowsCovering(0, 100000).last, 199);
}

TEST(PrintLayout, PagesHoldWholeRowsAndEndWithTheCursorRow) {
    const PrintLayout layout(14, 120);
    EXPECT_EQ(layout.PrintFontHeight(), 44);
    EXPECT_EQ(layout.LinesPerPage(), 71);
    EXPECT_EQ(layout.PageCount(), 2);
    EXPECT_EQ(layout.FirstRow(1), 0);
    EXPECT_EQ(layout.LastRow(1), 70);
    EXPECT_EQ(layout.FirstRow(2), 71);
    EXPECT_EQ(layout.LastRow(2), 120);
    EXPECT_EQ(PrintLayout(14, 0).PageCount(), 1);
}
