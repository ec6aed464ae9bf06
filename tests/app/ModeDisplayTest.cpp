// What the main window shows for the mode: a serial link that hung up is
// named in the title, the panes and the connect button.

#include <gtest/gtest.h>

#include "app/ModeDisplay.h"
#include "support/LosableBoard.h"

namespace {

class ModeDisplayTest : public ::testing::Test, public LosableBoard {};

TEST_F(ModeDisplayTest, ALostLinkIsNamedWhereConnectedStood) {
    const ModeDisplay connected = DescribeMode(ctx);
    EXPECT_EQ(connected.title.rfind("Serial Mode - Connected to: Device ID: ", 0), 0u) << connected.title;
    EXPECT_EQ(connected.connectButton, "Disconnect from IOP");
    ASSERT_TRUE(Lose());
    const ModeDisplay lost = DescribeMode(ctx);
    EXPECT_EQ(lost.title.rfind("Serial Mode - Link lost to: Device ID: ", 0), 0u) << lost.title;
    EXPECT_EQ(lost.connectButton, "Disconnect (link lost)");
    EXPECT_NE(lost.activity.find("link lost"), std::string::npos);
    EXPECT_NE(lost.modeText.find("link lost"), std::string::npos);
    EXPECT_TRUE(lost.serialLink);
}

}  // namespace
