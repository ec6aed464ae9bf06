/*
 * Drives CMainFrameModel against an AppFixture's device context. The tests check how connecting
 * and disconnecting move m_mode, m_pAccess and m_hDevice, how an IOP reset is reported through the
 * prompter or the frame's status notes, how the EEPROM checks depend on the mode, and how the
 * properties title is formed. Tests that need scanned boards call f.Start() before building the
 * model. A local RecordingFrame set on the context is cleared with SetFrame(nullptr) before the
 * frame goes out of scope.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/MainFrameModel.h"
#include "support/RecordingFrame.h"

namespace {

// A failed connect keeps PCI mode, the old access object and the open device handle, yet the
// serial link it tried is closed exactly once.
TEST(MainFrameModel, FailedConnectChangesNothingAndClosesTheLink) {
    AppFixture f(AppFixture::FourBoards());
    f.Start();
    int closes = 0;
    InstallFakeSerial(f.Ctx(), false, &closes);
    CMainFrameModel model(*f.app);
    CChipAccess* before = f.Ctx().m_pAccess;
    EXPECT_EQ(model.ToggleConnection(), ConnectOutcome::Failed);
    EXPECT_EQ(f.Ctx().m_mode, ModePci);
    EXPECT_EQ(f.Ctx().m_pAccess, before);
    EXPECT_NE(f.Ctx().m_hDevice, nullptr);
    EXPECT_EQ(closes, 1);
}

TEST(MainFrameModel, ConnectAndDisconnectMoveBetweenModes) {
    AppFixture f(AppFixture::FourBoards());
    f.Start();
    int closes = 0;
    // The second argument decides whether the fake link connects, and closes counts how often it
    // is closed.
    FakeSerialAccess& serial = InstallFakeSerial(f.Ctx(), true, &closes);
    CMainFrameModel model(*f.app);
    EXPECT_EQ(model.ToggleConnection(), ConnectOutcome::Connected);
    EXPECT_EQ(f.Ctx().m_mode, ModeSerial);
    EXPECT_EQ(f.Ctx().m_pAccess, &serial);
    EXPECT_EQ(f.Ctx().m_hDevice, nullptr);
    EXPECT_EQ(model.UpdateModeDisplay().connectButton, "Disconnect from IOP");
    EXPECT_TRUE(model.IsEnabled(CmdQ620Cpu)) << "Q620 CPU registers in serial mode";

    // Disconnecting returns to PCI mode, reopens the device that was selected before, and closes
    // the serial link once.
    EXPECT_EQ(model.ToggleConnection(), ConnectOutcome::Disconnected);
    EXPECT_EQ(f.Ctx().m_mode, ModePci);
    EXPECT_EQ(f.Ctx().m_device.deviceId, 0xA273u) << "the selected device is open again";
    EXPECT_EQ(closes, 1);
}

// With no PCI boards there is nothing to fall back to, so the mode becomes None with no access
// object, and the start-up choice is offered.
TEST(MainFrameModel, DisconnectWithoutPciDevicesOffersTheChoiceAgain) {
    AppFixture f;
    f.Start();
    InstallFakeSerial(f.Ctx(), true, nullptr);
    CMainFrameModel model(*f.app);
    ASSERT_EQ(model.ToggleConnection(), ConnectOutcome::Connected);
    EXPECT_EQ(model.ToggleConnection(), ConnectOutcome::OfferStartupChoice);
    EXPECT_EQ(f.Ctx().m_mode, ModeNone);
    EXPECT_EQ(f.Ctx().m_pAccess, nullptr);
}

TEST(MainFrameModel, ResetReportsAChipItCannotReset) {
    // A board of type ChipNone cannot be reset, so the error goes to the prompter and nothing
    // reaches the status bar.
    AppFixture f({FakeBoardsApi::MakeBoard(ChipNone, 0x1111, 2)});
    f.Start();
    RecordingFrame frame;
    f.Ctx().SetFrame(&frame);
    CMainFrameModel model(*f.app);
    model.ResetIop();
    ASSERT_EQ(f.prompter.Shown().size(), 1u);
    EXPECT_EQ(f.prompter.Shown()[0], "ERROR: Unknown QIV Chip type - unable to reset IOP.");
    EXPECT_TRUE(frame.Notes().empty());
    f.Ctx().SetFrame(nullptr);
}

TEST(MainFrameModel, AResetIsNotedInTheStatusBar) {
    AppFixture f(AppFixture::FourBoards());
    f.Start();
    RecordingFrame frame;
    f.Ctx().SetFrame(&frame);
    CMainFrameModel model(*f.app);
    model.ResetIop();
    EXPECT_TRUE(f.prompter.Shown().empty()) << "no box for a success";
    EXPECT_EQ(frame.Notes(), std::vector<std::string>{"IOP reset"});
    f.Ctx().SetFrame(nullptr);
}

// In PCI mode with an EEPROM present the check passes and the view is 16. Without an EEPROM it
// warns and follows the answer, No refusing and Yes allowing. In serial mode the board offers no
// EEPROM access, so the check refuses with an error. In mode None there is no board to ask, so it
// passes, and editing a Q620 chip gives view 24.
TEST(MainFrameModel, EepromChecksDependOnTheMode) {
    AppFixture f(AppFixture::FourBoards());
    f.Start();
    CMainFrameModel model(*f.app);
    EXPECT_TRUE(model.SerialEepromMayOpen());
    EXPECT_EQ(model.EepromView(), 16);

    f.fakeApi->eepromPresent = false;
    f.prompter.Expect(PromptAnswer::No);
    EXPECT_FALSE(model.SerialEepromMayOpen());
    EXPECT_EQ(f.prompter.Shown().back().substr(0, 60),
              "WARNING: The QIV Chip reports no EEPROM present or a blank o");
    f.prompter.Expect(PromptAnswer::Yes);
    EXPECT_TRUE(model.SerialEepromMayOpen());

    f.Ctx().m_mode = ModeSerial;
    EXPECT_FALSE(model.SerialEepromMayOpen()) << "a board that offers no EEPROM access";
    EXPECT_EQ(f.prompter.Shown().back(),
              "ERROR: Connected IOP does not support local EEPROM access\nthrough a Serial connection.");

    f.Ctx().m_mode = ModeNone;
    model.SetEditChip(ChipQ620);
    EXPECT_TRUE(model.SerialEepromMayOpen()) << "no board to ask in mode None";
    EXPECT_EQ(model.EepromView(), 24);
}

// With no file path the title says Default, and a path contributes only its file name.
TEST(MainFrameModel, PropertiesTitleNamesTheFile) {
    AppFixture f;
    CMainFrameModel model(*f.app);
    EXPECT_EQ(model.PropertiesTitle(), "Default Properties");
    f.Ctx().m_propPath = "/srv/lab/Tarvik.qiv";
    EXPECT_EQ(model.PropertiesTitle(), "Properties from File: Tarvik.qiv");
}

}  // namespace
