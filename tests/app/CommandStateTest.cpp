/*
 * Tests the command-enabling state. SetForMode fills a mode flag group and a register flag group
 * from the communication mode, and IsEnabled reads those flags for each command and chip. Open and
 * ViewClosed track open tool windows, which take commands away while they are open and give them
 * back when the last one closes. An optional predicate passed to the constructor reports which
 * views have a window, and commands whose view it denies stay disabled. The second namespace
 * checks the static tables that tie register commands, register menus and views together.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/CommandState.h"

namespace {

class FakeWindow : public ToolWindow {
public:
    void BringToFront() override { ++raised; }
    int raised = 0;
};

TEST(CommandState, ModeTableSetsBothFlagGroups) {
    struct Row {
        CommMode mode;
        ModeFlags flags;
        RegisterFlags regs;
    };
    // Each row gives the whole expected ModeFlags and RegisterFlags aggregate for one mode:
    // ModeNone leaves only the last mode flag set, and in PCI mode only the fourth register flag
    // is clear.
    const Row rows[] = {
        {ModeNone, {false, false, false, false, false, true}, {false, false, false, false, false}},
        {ModePci, {true, true, true, true, true, true}, {true, true, true, false, true}},
        {ModeSerial, {true, false, true, true, true, false}, {true, true, true, true, true}},
    };
    CCommandState state;
    for (const Row& row : rows) {
        state.SetForMode(row.mode);
        EXPECT_EQ(state.Mode(), row.flags) << row.mode;
        EXPECT_EQ(state.Registers(), row.regs) << row.mode;
    }
    // DisableAll resets both groups to value-initialised flags, whatever mode was set before.
    state.DisableAll();
    EXPECT_EQ(state.Mode(), ModeFlags{});
    EXPECT_EQ(state.Registers(), RegisterFlags{});
}

TEST(CommandState, CommandsFollowTheirFlags) {
    CCommandState state;
    state.SetForMode(ModePci);
    EXPECT_TRUE(state.IsEnabled(CmdDownload, Chip6273));
    EXPECT_FALSE(state.IsEnabled(CmdDownload, Chip6275)) << "the 6275 has no download";
    EXPECT_FALSE(state.IsEnabled(CmdQ620Cpu, ChipQ620)) << "CPU registers need serial mode";
    EXPECT_TRUE(state.IsEnabled(CmdQ620Local, ChipQ620));
    EXPECT_TRUE(state.IsEnabled(CmdSerialEeprom, Chip6271));
    EXPECT_FALSE(state.IsEnabled(CmdSerialEeprom, ChipNone)) << "no EEPROM window for an unknown chip";

    // With no mode the connection-dependent commands are off for any chip, while Properties and
    // the 6275 chip-select command stay enabled.
    state.SetForMode(ModeNone);
    for (const uint32_t id : std::initializer_list<uint32_t>{CmdConnect, CmdSelectDevice, CmdDownload, CmdResetIop,
                                                             CmdMemory, Cmd6271Local, CmdSerialEeprom})
        EXPECT_FALSE(state.IsEnabled(id, Chip6271)) << id;
    EXPECT_TRUE(state.IsEnabled(CmdProperties, ChipNone));
    EXPECT_TRUE(state.IsEnabled(Cmd6275ChipSelect, Chip6275)) << "6275 register commands are always enabled";

    state.SetForMode(ModeSerial);
    EXPECT_TRUE(state.IsEnabled(CmdQ620Cpu, ChipQ620));
    EXPECT_FALSE(state.IsEnabled(CmdSelectDevice, ChipQ620));
    EXPECT_FALSE(state.IsEnabled(CmdProperties, ChipQ620));
}

TEST(CommandState, CommandsWithoutAWindowStayDisabled) {
    // Only ViewSelectDevice and view number 9 are reported as available; the checks below show
    // which commands depend on a window and which do not.
    const std::set<int> available{ViewSelectDevice, 9};
    CCommandState state([&](int view) { return available.count(view) != 0; });
    state.SetForMode(ModePci);
    EXPECT_TRUE(state.IsEnabled(CmdSelectDevice, Chip6273));
    EXPECT_TRUE(state.IsEnabled(Cmd6273Local, Chip6273));
    EXPECT_FALSE(state.IsEnabled(CmdDownload, Chip6273));
    EXPECT_FALSE(state.IsEnabled(CmdMemory, Chip6273));
    EXPECT_FALSE(state.IsEnabled(CmdSerialEeprom, Chip6273));
    EXPECT_FALSE(state.IsEnabled(Cmd6273Pci, Chip6273));
    EXPECT_TRUE(state.IsEnabled(CmdResetIop, Chip6273)) << "commands without a window are unaffected";
}

TEST(CommandState, ARegisterWindowTakesTheModeCommandsUntilTheLastWindowCloses) {
    CCommandState state;
    state.SetForMode(ModePci);
    FakeWindow local, pci;
    // Opening one register window clears every mode flag but leaves the other register commands
    // enabled.
    state.Open(View6273Local, ModePci, [&] { return &local; });
    EXPECT_EQ(state.Mode(), ModeFlags{});
    EXPECT_TRUE(state.IsEnabled(Cmd6273Pci, Chip6273)) << "other register windows may still open";
    state.Open(View6273Pci, ModePci, [&] { return &pci; });

    // Closing is counted per window: the mode flags come back only when no window is left open, as
    // AnyOpen confirms.
    state.ViewClosed(View6273Local, ModePci);
    EXPECT_EQ(state.Mode(), ModeFlags{}) << "one window is still open";
    state.ViewClosed(View6273Pci, ModePci);
    EXPECT_TRUE(state.Mode().reset);
    EXPECT_TRUE(state.Mode().connect);
    EXPECT_FALSE(state.AnyOpen());
}

TEST(CommandState, SelectionAndDownloadWindowsBlockRegisterWindows) {
    // Each blocking view is tried on a fresh state so that one view's window does not carry over
    // to the next.
    for (const int view : {int(ViewSelectDevice), int(ViewDownload)}) {
        CCommandState state;
        state.SetForMode(ModePci);
        FakeWindow window;
        state.Open(view, ModePci, [&] { return &window; });
        EXPECT_EQ(state.Registers(), RegisterFlags{}) << view;
        EXPECT_FALSE(state.IsEnabled(Cmd6271Local, Chip6271)) << view;
        EXPECT_TRUE(state.IsEnabled(Cmd6275ChipSelect, Chip6275)) << view;
        EXPECT_EQ(state.Mode().select, view == ViewSelectDevice) << "its own command brings it forward";
        EXPECT_EQ(state.Mode().download, view == ViewDownload);
        EXPECT_FALSE(state.Mode().memory);
    }
}

TEST(CommandState, ASecondOpenBringsTheFirstWindowForward) {
    CCommandState state;
    state.SetForMode(ModeSerial);
    FakeWindow window;
    int created = 0;
    // The factory counts its calls, so the second Open must return the existing window and raise
    // it without calling the factory again.
    const auto create = [&]() -> ToolWindow* {
        ++created;
        return &window;
    };
    EXPECT_EQ(state.Open(ViewQ620Cpu, ModeSerial, create), &window);
    EXPECT_EQ(state.Open(ViewQ620Cpu, ModeSerial, create), &window);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(window.raised, 1);
}

TEST(CommandState, AWindowThatFailsToComeUpLeavesTheCommandsAvailable) {
    CCommandState state;
    state.SetForMode(ModePci);
    for (const int view : {int(ViewMemory), int(View6271Pci)}) {
        // A factory that returns null makes Open return null and records no open window, so the
        // mode flags stay set for another attempt.
        EXPECT_EQ(state.Open(view, ModePci, [] { return nullptr; }), nullptr);
        EXPECT_TRUE(state.Mode().memory) << view;
        EXPECT_FALSE(state.AnyOpen());
    }
}

}  // namespace

namespace {

// View numbers must be unique and in range; every register command of each known chip must name a
// register view that maps back to the same command entry, and each chip must have an EEPROM view.
TEST(FrameTables, EveryCommandOpensAViewOfItsKind) {
    std::set<int> seen;
    for (const ToolView& view : ToolViews()) {
        EXPECT_TRUE(view.viewNumber > 0 && view.viewNumber < kViewNumberLimit) << view.viewNumber;
        EXPECT_TRUE(seen.insert(view.viewNumber).second) << "view " << view.viewNumber << " listed twice";
    }
    for (const ChipType chip : {Chip6271, Chip6273, ChipQ620, Chip6275}) {
        const RegisterMenu* menu = RegisterMenuFor(chip);
        ASSERT_NE(menu, nullptr);
        for (const RegisterCommand& command : menu->commands) {
            const ToolView* view = FindToolView(command.viewNumber);
            ASSERT_NE(view, nullptr) << command.commandId;
            EXPECT_EQ(view->kind, ViewKind::Register) << command.commandId;
            EXPECT_EQ(FindRegisterCommand(command.commandId), &command);
        }
        EXPECT_EQ(FindToolView(EepromViewFor(chip))->kind, ViewKind::Eeprom);
    }
    EXPECT_EQ(RegisterMenuFor(ChipNone), nullptr);
    EXPECT_EQ(FindToolView(0), nullptr);
}

}  // namespace
