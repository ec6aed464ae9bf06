// Entering and leaving serial mode through the application object.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "RecordingSink.h"
#include "app/TarvikApp.h"
#include "console/ConsoleSession.h"
#include "serial/SerialLink.h"
#include "sim/monitor/PtyBoard.h"
#include "support/NullQivApi.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace std::chrono_literals;

// The app is built with NullQivApi, the scripted prompter and a RecordingSleeper; Serial() reaches
// the serial access object held in the app's device context.
class SerialModeTest : public ::testing::Test {
protected:
    DeviceContext& Ctx() { return app.Context(); }
    CSerialChipAccess& Serial() { return *SerialAccessOf(app.Context()); }
    // Opens an emulated 6273 on a pty; on failure the creation error is reported and a null
    // pointer is returned.
    std::unique_ptr<PtyBoard> MakeBoard(const MonitorOptions& options = {}) {
        std::string error;
        auto board = PtyBoard::Create(Chip6273, options, error);
        EXPECT_TRUE(board) << error;
        return board;
    }

    ScriptedPrompter prompter;
    CTarvikApp app{std::make_unique<NullQivApi>(), prompter, std::make_unique<RecordingSleeper>()};
};

TEST_F(SerialModeTest, SimulateServesConnectsFromAnEmulatedBoard) {
    CommandLine options;
    options.simulate = true;
    options.simulatedChips = {Chip6275, Chip6273, ChipQ620};  // the 6275 has no monitor
    // Startup with simulate only prepares the board, so the mode stays None until SerialConnect.
    ASSERT_EQ(app.ConnectAtStartup(options), 1);
    EXPECT_EQ(Ctx().m_mode, ModeNone);

    ASSERT_EQ(app.SerialConnect(), 1);
    EXPECT_EQ(Ctx().m_mode, ModeSerial);
    // The active access pointer now points at the serial access object.
    EXPECT_EQ(Ctx().m_pAccess, &Ctx().SerialAccess());
    EXPECT_EQ(Ctx().m_device.chipType, Chip6273);
    uint32_t identification = 0;
    EXPECT_EQ(Ctx().m_pAccess.load()->PciConfigRead(0, 0, 0, identification), 1);
    // Config offset 0 returns the 6273's device and vendor IDs, A273h and 5E2Dh.
    EXPECT_EQ(identification, 0xA2735E2Du);

    EXPECT_TRUE(app.SerialDisconnect());  // no PCI device: back to mode None
    EXPECT_EQ(Ctx().m_mode, ModeNone);
    EXPECT_FALSE(Serial().IsOpen());
    ASSERT_EQ(app.SerialConnect(), 1);  // and the board takes a second connect
}

TEST_F(SerialModeTest, ASerialDeviceOnTheCommandLineConnectsAtOnce) {
    auto board = MakeBoard();
    CommandLine options;
    options.serialDevice = board->DevicePath();
    options.simulate = true;  // the named device wins over the emulated board
    ASSERT_EQ(app.ConnectAtStartup(options), 1);
    EXPECT_EQ(Ctx().m_mode, ModeSerial);
    // Only the handshake frames were sent at startup.
    EXPECT_THAT(board->Monitor().Frames(), ::testing::ElementsAre("@", "i40000000"));
    app.Shutdown();
    // Shutdown closed the serial port.
    EXPECT_FALSE(Serial().IsOpen());
}

TEST_F(SerialModeTest, AFailedConnectClosesTheLinkAndKeepsTheMode) {
    MonitorOptions silent;
    silent.dropEvery = 1;
    auto board = MakeBoard(silent);
    // Set on the link itself, before startup connects through it.
    Serial().Link().SetTiming({50ms, 200, 3});
    CommandLine options;
    options.serialDevice = board->DevicePath();
    EXPECT_EQ(app.ConnectAtStartup(options), 0);
    EXPECT_EQ(Ctx().m_mode, ModeNone);
    // A failed connect leaves no active access pointer and the port closed.
    EXPECT_EQ(Ctx().m_pAccess, nullptr);
    EXPECT_FALSE(Serial().IsOpen());
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_THAT(prompter.Shown()[0], ::testing::StartsWith("ERROR: Unable to establish connection"));
}

TEST_F(SerialModeTest, TheConsoleReadsRegistersAndMemoryOfTheBoard) {
    auto board = MakeBoard();
    {
        SimBoard& sim = board->Monitor().Board();
        auto lock = sim.Lock();
        sim.Chip().SetRegister(0x7C, 0x600DF00D);  // mailbox 1, at register base + C4h
        sim.Ram().SetByte(0x1000, 0x41);
    }
    CommandLine options;
    options.serialDevice = board->DevicePath();
    ASSERT_EQ(app.ConnectAtStartup(options), 1);

    RecordingSleeper pacing;
    ConsoleSession console(Ctx(), pacing, {});
    console.RefreshVariables();
    // Each key waits until the engine is ready, so typing cannot outrun the command in progress.
    for (char key : std::string_view("reg 7c\r")) {
        ASSERT_TRUE(console.Engine().WaitUntilReadyForKey());
        console.KeyChar(key);
    }
    ASSERT_TRUE(console.Engine().WaitUntilReadyForKey());
    console.Close();
    std::string screen;
    // Collects every row up to the cursor into one string.
    for (int row = 0; row <= console.Grid().Cursor().row; ++row) screen += console.Grid().RowTrimmed(row) + "\n";
    EXPECT_THAT(screen, ::testing::HasSubstr("0000007C: 600DF00D"));
    // The reg command went over the link as a read at C4h.
    EXPECT_THAT(board->Monitor().Frames(), ::testing::Contains("i400000c4"));
}

TEST_F(SerialModeTest, TheTerminalPaneHooksReachThePort) {
    CommandLine options;
    options.simulate = true;
    options.simulatedChips = {Chip6271};
    ASSERT_EQ(app.ConnectAtStartup(options), 1);
    ASSERT_EQ(app.SerialConnect(), 1);
    TextGrid terminal(GridFlavour::Terminal);
    // The grid becomes the terminal view; it is detached with nullptr at the end, before the grid
    // goes out of scope.
    TerminalReaderAttachment(Ctx())(&terminal);
    // Keys go straight to the port, and the monitor echoes "ver" and answers with its version
    // line.
    for (char key : std::string_view("ver\r")) TerminalKeyOutput(Ctx())(key);
    auto answered = [&terminal] {
        const int row = terminal.Cursor().row;
        return row >= 2 && terminal.RowTrimmed(row - 1) == "Protocol version 3.00" &&
               terminal.RowTrimmed(row - 2).ends_with("ver");
    };
    // Polls up to 200 times at 5 ms, about a second, since the answer arrives from the board on
    // its own schedule.
    for (int i = 0; i < 200 && !answered(); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(answered());
    TerminalReaderAttachment(Ctx())(nullptr);
}

TEST_F(SerialModeTest, TheBoardGreetsEveryNewConnectionInTheTerminal) {
    auto board = MakeBoard();
    // Points the serial access at the pty board, so SerialConnect opens it.
    Serial().SetDeviceOverride(board->DevicePath());
    ASSERT_EQ(app.SerialConnect(), 1);
    app.SerialDisconnect();

    // Whatever the board printed before this connection is flushed when the
    // port opens; what reaches the terminal is the greeting after the handshake.
    RecordingSink terminal;
    TerminalReaderAttachment(Ctx())(&terminal);
    ASSERT_EQ(app.SerialConnect(), 1);
    auto greeted = [&terminal] { return terminal.Text().find("IOP resident monitor") != std::string::npos; };
    // Up to 400 polls at 5 ms, about two seconds.
    for (int i = 0; i < 400 && !greeted(); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(greeted());
    TerminalReaderAttachment(Ctx())(nullptr);
}

}  // namespace
