/*
 * Table-checks two pane rules: which pane a switch lands on and which pane stays active after the
 * serial link changes, with the terminal holding the keyboard only while the link is up.
 */
#include <gtest/gtest.h>

#include "app/ActivePane.h"

namespace {

TEST(ActivePane, TheTerminalTakesTheKeyboardOnlyWithASerialLink) {
    struct Case {
        PaneRole active;
        bool linkUp;
        PaneRole switched;
        PaneRole afterLinkChange;
    };
    // The last two rows show that without a link both functions return the console, even when the
    // terminal was active.
    const Case cases[] = {
        {PaneRole::Console, true, PaneRole::Terminal, PaneRole::Console},
        {PaneRole::Terminal, true, PaneRole::Console, PaneRole::Terminal},
        {PaneRole::Console, false, PaneRole::Console, PaneRole::Console},
        {PaneRole::Terminal, false, PaneRole::Console, PaneRole::Console},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwitchedPane(c.active, c.linkUp), c.switched) << static_cast<int>(c.active) << c.linkUp;
        EXPECT_EQ(PaneAfterLinkChange(c.active, c.linkUp), c.afterLinkChange) << static_cast<int>(c.active) << c.linkUp;
    }
}

}  // namespace
