// The terminal pane's background as the user sees it.

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>

#include "console/ui/TerminalPane.h"

namespace {

QColor BackgroundOf(TerminalPane& pane) {
    const QImage image = pane.viewport()->grab().toImage();
    return image.pixelColor(image.width() - 2, image.height() - 2);
}

TEST(TerminalColour, ALiveTerminalHasOneBackgroundHoweverItsLinkCameUp) {
    TerminalPane fresh;
    fresh.resize(200, 120);
    fresh.SetSerialLink(true);

    // As at start-up with --serial: the pane is turned off, then the link comes up.
    TerminalPane reconnected;
    reconnected.resize(200, 120);
    reconnected.SetSerialLink(false);
    const QColor live = fresh.palette().color(QPalette::Active, QPalette::Base);
    EXPECT_NE(BackgroundOf(reconnected), live) << "off: grey";
    reconnected.SetSerialLink(true);

    EXPECT_EQ(BackgroundOf(fresh), live);
    EXPECT_EQ(BackgroundOf(reconnected), live);
}

}  // namespace
