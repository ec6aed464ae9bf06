/*
 * Derives the window's least size from the status-bar constants and clamps the preferred first
 * size between that least size and the screen.
 */
#include "app/FrameGeometry.h"

#include <algorithm>

FrameSize MinimumFrameSize() {
    // 4 × 80 + 80 gives 400 pixels wide, 360 high.
    return {kStatusPaneCount * kStatusPaneMinimumWidth + kStatusBarChrome, kMinimumFrameHeight};
}

FrameSize FirstFrameSize(FrameSize available) {
    const FrameSize minimum = MinimumFrameSize();
    // On a screen smaller than the minimum, the minimum wins.
    return {std::max(minimum.width, std::min(kPreferredFrameSize.width, available.width)),
            std::max(minimum.height, std::min(kPreferredFrameSize.height, available.height))};
}
