/*
 * Checks what the program says at start-up and how the main window describes each mode.
 * PlanStartupMessage reads m_matchState, which is set by matching the properties list against the
 * scanned bus. It returns the next step, any properties-file note and the list of devices that
 * lack entries. The tests see state 1 with no board, 2 with boards but no file, 0 when some
 * devices lack entries, and -1 when all match. DescribeMode supplies the texts for each mode;
 * SplashTexts and AboutLines supply the splash and About texts for an SDK version.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/ModeDisplay.h"
#include "app/StartupMessage.h"
#include "app/StartupTexts.h"

namespace {

TEST(StartupMessage, NoBoardOffersTheChoiceWithoutAnyNote) {
    AppFixture f;
    f.Start();
    const StartupPlan plan = PlanStartupMessage(f.Ctx(), f.Ctx().m_matchState);
    // With no board, state 1 leads straight to the option choice and gives no note.
    EXPECT_EQ(f.Ctx().m_matchState, 1);
    EXPECT_EQ(plan.next, StartupNext::SelectOption);
    EXPECT_EQ(plan.note, "") << "no properties-file note without a device, even for a bad file";
}

TEST(StartupMessage, BoardsWithoutAFileGetTheFileNoteOnly) {
    AppFixture f(AppFixture::FourBoards());
    f.Start();
    EXPECT_EQ(f.Ctx().m_matchState, 2);
    const StartupPlan plan = PlanStartupMessage(f.Ctx(), f.Ctx().m_matchState);
    EXPECT_EQ(plan.next, StartupNext::Nothing);
    EXPECT_EQ(plan.note,
              "Note: Unable to open the properties file \"Tarvik.qiv\".\n\nDefault configuration information will be used.\n");
    // Falling back to defaults marks the document modified.
    EXPECT_TRUE(f.app->Doc().IsModified()) << "leaving will ask to save";
}

TEST(StartupMessage, DevicesWithoutEntriesAreListed) {
    AppFixture f(AppFixture::FourBoards());
    f.Start();
    DeviceContext& ctx = f.Ctx();
    // Only scanned record 1 gets an entry. MatchProperties has to run again so that m_matchState
    // reflects the changed list.
    ctx.m_propList.Append(*ctx.m_scanList.At(1));
    f.app->Doc().MatchProperties();
    ASSERT_EQ(ctx.m_matchState, 0);
    const StartupPlan plan = PlanStartupMessage(ctx, ctx.m_matchState);
    EXPECT_EQ(plan.next, StartupNext::MissingEntries);
    EXPECT_EQ(plan.note, "") << "matching marks the file as not covering the bus, which needs no file note";
    // Each device appears with lower-case hex IDs and a two-digit bus and slot. The record that
    // was given an entry is left out.
    EXPECT_EQ(plan.missingEntries,
              "Note: The following PCI device(s) do not have entries in the\n"
              "device properties list.  Please add their configuration in the\n"
              "Properties Window.\n\n"
              "  - Device ID:  a273 5e2d    [Bus: 01  Slot: 03]\n"
              "  - Device ID:  a620 5e2d    [Bus: 01  Slot: 05]\n"
              "  - Device ID:  a275 5e2d    [Bus: 01  Slot: 06]\n"
              "\n");

    // Once every scanned record has an entry, the state becomes -1 and nothing is shown.
    for (const DeviceRecord& scanned : ctx.m_scanList) ctx.m_propList.Append(scanned);
    f.app->Doc().MatchProperties();
    EXPECT_EQ(ctx.m_matchState, -1);
    EXPECT_EQ(PlanStartupMessage(ctx, ctx.m_matchState).next, StartupNext::Nothing);
}

TEST(ModeDisplay, EachModeHasItsTexts) {
    AppFixture f(AppFixture::FourBoards());
    f.Start();
    DeviceContext& ctx = f.Ctx();
    // The PCI title uses upper-case hex and names the first scanned board.
    ModeDisplay pci = DescribeMode(ctx);
    EXPECT_EQ(pci.title, "PCI Mode - Device Selected: Bus 01, Slot 03, Device ID A273, Vendor ID 5E2D");
    EXPECT_EQ(pci.connectButton, "Connect to IOP");
    EXPECT_EQ(pci.activity, "Communicating through PCI Mode");
    EXPECT_EQ(pci.modeText, "Communication Mode: PCI");
    EXPECT_FALSE(pci.serialLink);

    // DescribeMode reads m_mode and m_device directly, so setting them is enough to switch the
    // texts.
    ctx.m_mode = ModeSerial;
    ctx.m_device.deviceId = 0xA620;
    const ModeDisplay serial = DescribeMode(ctx);
    EXPECT_EQ(serial.title, "Serial Mode - Connected to: Device ID: A620,  Vendor ID: 5E2D");
    EXPECT_EQ(serial.connectButton, "Disconnect from IOP");
    EXPECT_EQ(serial.modeText, "Communication Mode: Serial");
    EXPECT_TRUE(serial.serialLink);

    ctx.m_mode = ModeNone;
    const ModeDisplay none = DescribeMode(ctx);
    EXPECT_EQ(none.title, "Tarvik - No device connected");
    EXPECT_EQ(none.activity, "Select an option");
    EXPECT_EQ(none.modeText, "Communication Mode: None");
}

TEST(StartupTexts, SplashSaysWhatTheScanFound) {
    // The first argument says whether the scan found no devices.
    EXPECT_EQ(SplashTexts(true, "3.20").headline, "No QIV Devices Found...");
    EXPECT_EQ(SplashTexts(true, "3.20").subline, "Defaulting to Serial Mode");
    const SplashText pci = SplashTexts(false, "3.20");
    EXPECT_EQ(pci.headline, "PCI Driver Detected...");
    EXPECT_EQ(pci.subline, "Defaulting to PCI Mode");
    EXPECT_EQ(pci.details[2], "QIV PCI SDK Version 3.20");
    EXPECT_EQ(pci.details[3], "April 2000");
    EXPECT_EQ(AboutLines("3.20")[0], "Tarvik Version 3.10");
    EXPECT_EQ(AboutLines("3.20")[2], "Using QIV SDK Version 3.20");
    // The last About line carries the release version set by the build.
    EXPECT_EQ(AboutLines("3.20").back(), "Release " TARVIK_TEST_RELEASE_VERSION);
}

}  // namespace
