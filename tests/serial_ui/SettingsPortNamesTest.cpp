/*
 * Checks that after UseSettingsPortNames each COM port's device path comes from the settings, and
 * that an empty setting falls back to the default name, port n giving /dev/ttyS(n-1).
 */
#include "serial/ui/SettingsPortNames.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

#include "serial/SerialLink.h"
#include "support/NullQivApi.h"
#include "support/ScriptedPrompter.h"

namespace {

TEST(SettingsPortNames, EachComPortCanNameAnotherDevice) {
    QStandardPaths::setTestModeEnabled(true);  // keeps the user's settings out of it
    SettingsPortNames::SetDevicePath(1, "/tmp/board");
    SettingsPortNames::SetDevicePath(2, "");

    NullQivApi api;
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx(api, prompter, sleeper);
    CSerialChipAccess& access = InstallSerialAccess(ctx);
    UseSettingsPortNames(ctx);
    EXPECT_EQ(access.DevicePathFor(1), "/tmp/board");
    EXPECT_EQ(access.DevicePathFor(2), "/dev/ttyS1");

    // The setting is looked up on each call, not copied at install: clearing port 1 afterwards
    // brings back /dev/ttyS0.
    SettingsPortNames::SetDevicePath(1, "");
    EXPECT_EQ(access.DevicePathFor(1), "/dev/ttyS0");
}

}  // namespace
