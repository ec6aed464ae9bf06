/*
 * Checks PropertyPageSwitch. Request asks to bring a page to the front and returns the page in
 * front afterwards. It calls the leave check only when moving from PageDeviceConfig to another
 * page, and a false result keeps PageDeviceConfig in front. The switch starts on PageDeviceConfig.
 */
#include <gtest/gtest.h>

#include "app/PropertyPages.h"

namespace {

TEST(PropertyPageSwitch, TheDevicePageIsCheckedBeforeAnotherComesToTheFront) {
    PropertyPageSwitch pages;
    int checks = 0;
    bool storable = false;
    // Counts its calls and answers whatever storable holds at that moment.
    const auto leave = [&] {
        ++checks;
        return storable;
    };
    EXPECT_EQ(pages.Request(PageSerial, leave), PageDeviceConfig) << "a refused check keeps the page";
    EXPECT_EQ(pages.Request(PageDeviceConfig, leave), PageDeviceConfig);
    EXPECT_EQ(checks, 1) << "staying on the page checks nothing";

    storable = true;
    EXPECT_EQ(pages.Request(PageFont, leave), PageFont);
    storable = false;
    // Leaving the font page runs no check, even though the check would refuse.
    EXPECT_EQ(pages.Request(PageSerial, leave), PageSerial) << "only the device page is checked";
    EXPECT_EQ(pages.Request(PageDeviceConfig, leave), PageDeviceConfig);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(pages.Current(), PageDeviceConfig);
}

}  // namespace
