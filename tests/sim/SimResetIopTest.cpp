// The program's own reset sequences (CPciChipAccess::ResetIop) run against
// the simulated boards: what a reset would clear survives, the registers the
// EEPROM initialises are reloaded, and the CPU is held as requested.

#include <gtest/gtest.h>

#include "access/DeviceScan.h"
#include "sim/SimFixture.h"
#include "support/RecordingQivApi.h"
#include "support/ScriptedPrompter.h"

namespace {

// One row per chip. It names the register the reset must reload, where the EEPROM holds that
// register's value, whether configuration space carries a hot-swap dword, and the expected sum of
// the sleeper's waits.
struct ResetCase {
    ChipType chip;
    uint32_t loadedRegister;  // a register the EEPROM initialises ...
    uint32_t eepromOffset;    // ... from this 32-bit field
    uint32_t hotSwap;         // configuration offset of the hot-swap dword, 0 if none
    unsigned waits;           // total wait of a reset with the EEPROM present, in ms
};

// The 6271 row has no hot-swap dword, so those checks are skipped for it. The Q620's reset waits
// 520 ms where the others wait 700 ms.
const ResetCase kCases[] = {
    {Chip6271, 0x08, 0x1C, 0, 700},
    {Chip6273, 0x08, 0x1C, 0x48, 700},
    {ChipQ620, 0x84, 0x00, 0x54, 520},
    {Chip6275, 0x54, 0x7C, 0x48, 700},
};

// The test writes 100h | 0Bh at configuration 3Ch and checks only byte 3Ch against this value.
constexpr uint32_t kLine = 0x0B;
// Bits set at configuration 44h and in the hot-swap dword, which must still be set after the
// reset.
constexpr uint32_t kPmeEnabled = 0x00000100;
constexpr uint32_t kHotSwapLed = 0x00080000;

// A simulated bus with one board, scanned and opened as the program does it.
class ResetFixture {
public:
    // ScanBus is the program's own scan and must return 1. It leaves the first board open in
    // ctx.m_hDevice, which Reset then uses.
    explicit ResetFixture(const SimBoardSpec& spec) : api(SimBus{}) {
        api.Bus().Add(spec);
        EXPECT_EQ(ScanBus(ctx), 1);
    }

    SimBoard& Board() { return api.Bus().Board(0); }
    SimChip& Chip() { return Board().Chip(); }
    // hold is passed straight to ResetIop. Each library call the reset makes passes through
    // recorder, and each wait goes to sleeper.
    int Reset(int hold) { return ctx.PciAccess().ResetIop(ctx.m_hDevice, hold); }

    // The declaration order is the construction order: recorder wraps api, and ctx takes recorder,
    // prompter and sleeper, so these must stay above ctx.
    SimQivApi api;
    RecordingQivApi recorder{api};
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx{recorder, prompter, sleeper};
};

class SimResetIopTest : public ::testing::TestWithParam<ResetCase> {
protected:
    // Each parameterised test gets a fresh board, built from the reference spec of its row's chip.
    ResetFixture board{SimBoardSpec::Reference(GetParam().chip, 1, 4)};
};

TEST_P(SimResetIopTest, ResetWithEepromKeepsPciSettingsAndReloadsTheRest) {
    const ResetCase& c = GetParam();
    SimChip& chip = board.Chip();
    SimConfigSpace& config = chip.Config();
    config.Write(0x3C, 0x100 | kLine);
    if (c.hotSwap) {
        config.Write(0x44, kPmeEnabled);
        config.Write(c.hotSwap, kHotSwapLed);
    }
    const auto mailboxes = chip.Layout().mailboxes;
    // Mailbox i holds A0h + i, so each mailbox's survival or clearing can be told apart
    // afterwards.
    for (size_t i = 0; i < mailboxes.size(); ++i) chip.SetRegister(mailboxes[i], 0xA0 + static_cast<uint32_t>(i));
    chip.SetEepromField(c.eepromOffset, 4, 0x5EED0000);
    // Dropping the scan's calls leaves only what the reset itself records.
    board.recorder.Clear();

    ASSERT_EQ(board.Reset(0), 1);

    EXPECT_EQ(config.Byte(0x3C), kLine);
    if (c.hotSwap) {
        EXPECT_EQ(config.Read(0x44), kPmeEnabled);
        EXPECT_EQ(config.Read(c.hotSwap) & kHotSwapLed, kHotSwapLed);
    }
    // The first two mailboxes keep A0h and A1h, and the third reads 0.
    if (!mailboxes.empty()) {
        EXPECT_EQ(chip.Register(mailboxes[0]), 0xA0u);
        EXPECT_EQ(chip.Register(mailboxes[1]), 0xA1u);
        EXPECT_EQ(chip.Register(mailboxes[2]), 0u) << "other mailboxes are cleared";
    }
    EXPECT_EQ(chip.Register(c.loadedRegister), 0x5EED0000u);
    const uint32_t control = chip.Register(chip.Facts().control);
    // Both bits must be back at zero once the sequence ends.
    EXPECT_EQ(control & (kControlSoftwareReset | kControlReloadEeprom), 0u);
    EXPECT_FALSE(board.Board().CpuHeld());
    // The board must run free again, the waits must add up to the row's total, and no message may
    // be shown.
    EXPECT_EQ(board.sleeper.Total(), c.waits);
    EXPECT_TRUE(board.prompter.Shown().empty());
}

TEST_P(SimResetIopTest, ResetWithoutEepromLosesWhatNobodyRestores) {
    // With the EEPROM absent, the interrupt line byte reads 0 after the reset, and the loaded
    // register does not take the field's value. The waits total 600 ms for every chip.
    board.Chip().SetEepromPresent(false);
    board.Chip().Config().Write(0x3C, 0x100 | kLine);
    board.Chip().SetEepromField(GetParam().eepromOffset, 4, 0x5EED0000);

    ASSERT_EQ(board.Reset(0), 1);
    EXPECT_EQ(board.Chip().Config().Byte(0x3C), 0) << "the reset cleared the interrupt line";
    EXPECT_NE(board.Chip().Register(GetParam().loadedRegister), 0x5EED0000u);
    EXPECT_EQ(board.sleeper.Total(), 600u);
}

INSTANTIATE_TEST_SUITE_P(EveryChip, SimResetIopTest, ::testing::ValuesIn(kCases),
                         ChipCaseName<ResetCase>);

// Mask 00800010h covers bits 4 and 23 of register 80h. Both are set before the reset while EEPROM
// field FCh is zero, so finding them set afterwards shows the sequence put them back. A fresh
// fixture for each hold value keeps the two runs apart.
TEST(SimResetIopQ620Test, HoldRequestLeavesTheCpuHeldAndKeepsBits4And23) {
    for (int hold : {1, 0}) {
        ResetFixture q620{SimBoardSpec::Reference(ChipQ620, 1, 4)};
        SimChip& chip = q620.Chip();
        chip.SetRegister(0x80, chip.Register(0x80) | 0x00800010);
        chip.SetEepromField(0xFC, 4, 0);  // the EEPROM clears both bits

        ASSERT_EQ(q620.Reset(hold), 1);
        EXPECT_EQ(q620.Board().CpuHeld(), hold == 1) << hold;
        EXPECT_EQ(chip.Register(0x80) & 0x00800010, 0x00800010u) << hold;
    }
}

// The reverse case: the EEPROM field sets both bits, yet they were clear before the reset, so they
// end clear.
TEST(SimResetIopQ620Test, ReloadedBits4And23DoNotSurviveWhenTheyWereClear) {
    ResetFixture q620{SimBoardSpec::Reference(ChipQ620, 1, 4)};
    q620.Chip().SetEepromField(0xFC, 4, 0x00800010);
    ASSERT_EQ(q620.Reset(0), 1);
    EXPECT_EQ(q620.Chip().Register(0x80) & 0x00800010, 0u);
}

// Without an EEPROM, the Q620 reset leaves 50000000h in E0h and zero in D0h, whatever D0h held,
// and still honours hold.
TEST(SimResetIopQ620Test, ResetWithoutEepromSetsTheLocalBasesByHand) {
    for (int hold : {1, 0}) {
        ResetFixture q620{SimBoardSpec::Reference(ChipQ620, 1, 4)};
        q620.Chip().SetEepromPresent(false);
        q620.Chip().SetRegister(0xD0, 0x12345678);

        ASSERT_EQ(q620.Reset(hold), 1);
        EXPECT_EQ(q620.Chip().Register(0xE0), 0x50000000u);
        EXPECT_EQ(q620.Chip().Register(0xD0), 0u);
        EXPECT_EQ(q620.Board().CpuHeld(), hold == 1) << hold;
    }
}

// Device ID C271h plus the latch makes the scan report board type 8. Holding its CPU then takes
// exactly one call: a 1-byte local-bus write to 80000000h in space 0, with remap 1 and width code
// 0.
TEST(SimResetIop6271Test, BoardType8IsHeldByItsLatchUntilTheNextReset) {
    SimBoardSpec spec = SimBoardSpec::Reference(Chip6271, 1, 4);
    spec.deviceId = 0xC271;  // the reference board whose IOP is held by a latch
    spec.cpuHoldLatch = true;
    ResetFixture board{spec};
    ASSERT_EQ(board.ctx.m_device.boardType, 8u);
    board.recorder.Clear();

    ASSERT_EQ(board.Reset(1), 1);
    EXPECT_EQ(board.recorder.Calls(), std::vector<std::string>{"QivBusIopWrite(0, 80000000, 1, 1, 0)"});
    EXPECT_TRUE(board.Board().CpuHeld());

    ASSERT_EQ(board.Reset(0), 1);
    EXPECT_FALSE(board.Board().CpuHeld()) << "the software reset resets the local bus";
}

// For boards without the latch, a hold request makes no library call and no wait.
TEST(SimResetIop6271Test, HoldRequestOnOtherBoardsTouchesNothing) {
    for (ChipType chip : {Chip6271, Chip6273}) {
        ResetFixture board{SimBoardSpec::Reference(chip, 1, 4)};
        board.recorder.Clear();
        ASSERT_EQ(board.Reset(1), 1);
        EXPECT_TRUE(board.recorder.Calls().empty());
        EXPECT_TRUE(board.sleeper.waits.empty());
    }
}

}  // namespace
