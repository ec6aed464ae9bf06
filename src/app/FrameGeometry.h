#pragma once
// The main window's size rules: how wide each status-bar pane is laid out
// and how far it may shrink (its text is then cut short with an ellipsis,
// panes never overlap), the window's smallest size, which leaves every
// pane that room, and its first size, which stays inside the screen.

#include <array>

struct FrameSize {
    int width = 0;
    int height = 0;
    bool operator==(const FrameSize&) const = default;
};

// The least widths of panes 0 to 2 (activity, active pane, mode), each
// wider when its text needs it; pane 3, the properties file, takes the rest.
constexpr std::array<int, 3> kStatusPaneWidths{250, 120, 160};
constexpr int kStatusPaneCount = 4;
constexpr int kStatusPaneMinimumWidth = 80;
// Margins, separators and the size grip around the panes.
constexpr int kStatusBarChrome = 80;

constexpr FrameSize kPreferredFrameSize{960, 680};
// Enough for the toolbars' first buttons and a few lines of each pane.
constexpr int kMinimumFrameHeight = 360;

FrameSize MinimumFrameSize();

// The preferred size, limited to the screen area windows may use; never
// below the minimum.
FrameSize FirstFrameSize(FrameSize available);
