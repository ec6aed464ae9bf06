// Board memory through the device library's host windows: a unit inside a
// mapped window is read and written there, an address outside every window
// comes back as a fault at that address.

#include <gtest/gtest.h>

#include "access/BoardMemory.h"
#include "access/DeviceScan.h"
#include "sim/SimQivApi.h"
#include "support/ScriptedPrompter.h"

namespace {

class BoardMemory : public ::testing::Test {
protected:
    BoardMemory() : ctx(api, prompter, sleeper) {
        EXPECT_EQ(ScanBus(ctx), 1);
        uint32_t windows[6] = {};
        EXPECT_EQ(api.QivPciBaseAddressesGet(ctx.m_hDevice, windows), kQivSuccess);
        registers = windows[0];
    }

    SimQivApi api{SimBus::Reference()};
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx;
    uint32_t registers = 0;  // host address of the register window
};

TEST_F(BoardMemory, UnitsInsideAWindowAreReadAndWrittenCutToTheirWidth) {
    ASSERT_NE(registers, 0u);
    ASSERT_TRUE(WriteBoardUnit(ctx, registers + 0x40, 2, 0xABCD1234));
    uint32_t value = 0;
    ASSERT_TRUE(ReadBoardUnit(ctx, registers + 0x40, 4, value));
    EXPECT_EQ(value & 0xFFFFu, 0x1234u);
}

TEST_F(BoardMemory, AnAddressOutsideEveryWindowIsAFaultThere) {
    uint32_t value = 0;
    const MemoryResult read = ReadBoardUnit(ctx, 0x10, 4, value);
    EXPECT_FALSE(read);
    EXPECT_EQ(read.fault, MemoryFault::OutsideWindows);
    EXPECT_EQ(read.faultAddress, 0x10u);
    EXPECT_EQ(WriteBoardUnit(ctx, 0x20, 1, 0).fault, MemoryFault::OutsideWindows);
    EXPECT_TRUE(prompter.Shown().empty()) << "the caller words the fault";
}

TEST_F(BoardMemory, SerialModeWithoutAnAccessObjectIsALinkFault) {
    ctx.m_mode = ModeSerial;
    ctx.m_pAccess = nullptr;
    uint32_t value = 0;
    EXPECT_EQ(ReadBoardUnit(ctx, 0x1000, 4, value).fault, MemoryFault::LinkFailed);
    EXPECT_EQ(WriteBoardUnit(ctx, 0x1000, 4, 1).fault, MemoryFault::LinkFailed);
}

}  // namespace
