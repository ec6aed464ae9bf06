// The bus scan over the sysfs backend: every Qiv board is found and its
// chip recognised from its mapped registers or its name text.

#include <gtest/gtest.h>

#include "SysfsFixture.h"
#include "access/DeviceContext.h"
#include "access/DeviceScan.h"
#include "support/ScriptedPrompter.h"

namespace {

class SysfsScanTest : public SysfsTest {};

TEST_F(SysfsScanTest, ScanRecognisesEachChipAndOpensTheFirst) {
    AddBoards();
    tree.Add({"0000:06:00.0", 0x9999, "0x5e2d\n", {kRegisters200}});  // a Qiv device of no known chip
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx(*api, prompter, sleeper);

    ASSERT_EQ(ScanBus(ctx), 1);
    EXPECT_EQ(ctx.m_mode, ModePci);
    ASSERT_EQ(ctx.m_scanList.Count(), 4u);
    const ChipType expected[] = {Chip6271, ChipQ620, Chip6275, ChipNone};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ctx.m_scanList.At(i)->chipType, expected[i]) << i;
    EXPECT_EQ(ctx.m_scanList.At(0)->description, "Bus 03, Slot 0E, Device ID 6271, Vendor ID 5E2D");
    EXPECT_TRUE(ctx.m_hDevice);
    EXPECT_TRUE(prompter.Shown().empty());
}

TEST_F(SysfsScanTest, NoQivBoardMeansModeNone) {
    tree.Add({kOtherVendorDir, 0x2922, "0x8086\n", {kRegisters200}});
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx(*api, prompter, sleeper);
    EXPECT_EQ(ScanBus(ctx), 0);
    EXPECT_EQ(ctx.m_mode, ModeNone);
    EXPECT_TRUE(ctx.m_noPciDevices);
}

}  // namespace
