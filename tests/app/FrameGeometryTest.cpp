/*
 * Checks the frame's first size and its minimum. The first size is the preferred size when the
 * available area holds it. Otherwise each side is cut to the screen, but never below
 * MinimumFrameSize, which stays under the preferred size in both sides and leaves each status pane
 * at least its minimum width.
 */
#include <gtest/gtest.h>

#include "app/FrameGeometry.h"

namespace {

TEST(FrameGeometry, TheFirstSizeStaysInsideTheScreen) {
    const FrameSize minimum = MinimumFrameSize();
    struct Case {
        FrameSize available;
        FrameSize first;
    };
    // The fourth case shows the sides are cut separately: 1000 wide keeps the preferred width of
    // 960, while 600 high cuts the height.
    const Case cases[] = {
        {{1920, 1080}, kPreferredFrameSize},
        {{960, 680}, kPreferredFrameSize},
        {{853, 640}, {853, 640}},  // 1280 x 960 pixels at a 1.5 scale factor
        {{1000, 600}, {960, 600}},
        {{200, 100}, minimum},  // a tiny screen: not below the minimum
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstFrameSize(c.available), c.first) << c.available.width << "x" << c.available.height;
}

TEST(FrameGeometry, TheMinimumLeavesEveryStatusPaneItsSmallestWidth) {
    const FrameSize minimum = MinimumFrameSize();
    EXPECT_LT(minimum.width, kPreferredFrameSize.width);
    EXPECT_LT(minimum.height, kPreferredFrameSize.height);
    for (int width : kStatusPaneWidths) EXPECT_LE(kStatusPaneMinimumWidth, width);
}

}  // namespace
