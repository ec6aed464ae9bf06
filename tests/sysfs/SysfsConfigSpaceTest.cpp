// Configuration space through the devices' config files, addressed by bus
// and slot, including the 64-byte file an unprivileged reader gets.

#include <gtest/gtest.h>

#include "SysfsFixture.h"

namespace {

class SysfsConfigSpaceTest : public SysfsTest {
protected:
    // Every test starts from the fixture's four boards.
    void SetUp() override { AddBoards(); }
};

TEST_F(SysfsConfigSpaceTest, ReadsWritesAndReadsAllThroughTheConfigFile) {
    int status = 0;
    // Bus 4 slot 0 is the Q620 board, so dword 0 holds vendor 5E2D in the low half and device 0620
    // in the high half.
    EXPECT_EQ(api->QivPciConfigRegisterRead(4, 0, 0, &status), 0x06205E2Du);
    EXPECT_EQ(status, kQivSuccess);

    const uint32_t line = 0x0000010B;
    // The write must land in the config file itself, which the next check reads directly at 3Ch.
    ASSERT_EQ(api->QivPciConfigRegisterWrite(3, 0x0E, 0x3C, &line), kQivSuccess);
    EXPECT_EQ(FakeSysfsTree::ReadDword(tree.Dir(k6271Dir) / "config", 0x3C), line);
    EXPECT_EQ(api->QivPciConfigRegisterRead(3, 0x0E, 0x3C, &status), line);

    uint32_t all[kPciConfigDwords];
    // ReadAll must match the file dword by dword, dword i being at byte 4*i.
    ASSERT_EQ(api->QivPciConfigRegisterReadAll(3, 0x0E, all), kQivSuccess);
    for (uint32_t i = 0; i < kPciConfigDwords; ++i)
        EXPECT_EQ(all[i], FakeSysfsTree::ReadDword(tree.Dir(k6271Dir) / "config", 4 * i)) << i;
}

TEST_F(SysfsConfigSpaceTest, ShortConfigFileFillsTheRestButRefusesSingleReadsBeyondIt) {
    // A board whose config file holds only 64 bytes, as an unprivileged reader gets it.
    tree.Add({"0000:09:02.0", 0x6273, "0x5e2d\n", {kRegisters200}, 64});

    uint32_t all[kPciConfigDwords];
    ASSERT_EQ(api->QivPciConfigRegisterReadAll(9, 2, all), kQivSuccess);
    EXPECT_EQ(all[0], 0x62735E2Du);
    EXPECT_EQ(all[15], FakeSysfsTree::ReadDword(tree.Dir("0000:09:02.0") / "config", 0x3C));
    // Dwords 16 onward lie past the 64 bytes and come back as all ones.
    for (uint32_t i = 16; i < kPciConfigDwords; ++i) EXPECT_EQ(all[i], 0xFFFFFFFFu) << i;

    int status = kQivSuccess;
    api->QivPciConfigRegisterRead(9, 2, 0x3C, &status);
    EXPECT_EQ(status, kQivSuccess);
    // Single reads past the file's end fail: 40h lies wholly beyond it, and 3Eh straddles it.
    api->QivPciConfigRegisterRead(9, 2, 0x40, &status);
    EXPECT_NE(status, kQivSuccess);
    api->QivPciConfigRegisterRead(9, 2, 0x3E, &status);  // only half of it is there
    EXPECT_NE(status, kQivSuccess);
}

TEST_F(SysfsConfigSpaceTest, FailsWithoutAHeaderOrADevice) {
    // A 32-byte config file does not hold the whole 64-byte header, so ReadAll fails.
    tree.Add({"0000:0a:00.0", 0x6273, "0x5e2d\n", {kRegisters200}, 32});
    uint32_t all[kPciConfigDwords];
    EXPECT_NE(api->QivPciConfigRegisterReadAll(0x0A, 0, all), kQivSuccess);

    int status = kQivSuccess;
    api->QivPciConfigRegisterRead(3, 0x0F, 0, &status);  // no device in that slot
    EXPECT_NE(status, kQivSuccess);
    // Bus 0 slot 1F is the other vendor's board, which is refused like an empty slot.
    api->QivPciConfigRegisterRead(0, 0x1F, 0, &status);  // another vendor's device
    EXPECT_NE(status, kQivSuccess);
    EXPECT_NE(api->QivPciConfigRegisterReadAll(3, 0x0F, all), kQivSuccess);

    // Without the 6271's config file, both a write and a full read fail.
    std::filesystem::remove(tree.Dir(k6271Dir) / "config");
    const uint32_t value = 1;
    EXPECT_NE(api->QivPciConfigRegisterWrite(3, 0x0E, 0x3C, &value), kQivSuccess);
    EXPECT_NE(api->QivPciConfigRegisterReadAll(3, 0x0E, all), kQivSuccess);
}

}  // namespace
