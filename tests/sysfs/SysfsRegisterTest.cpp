// Registers through the mapped register window, and the mailboxes and
// doorbell at each chip's own run-time offsets.

#include <gtest/gtest.h>

#include "SysfsFixture.h"

namespace {

// Each test starts from the boards AddBoards puts in the fake tree; the 6271 sits at bus 3 slot
// 0E, the Q620 at bus 4 slot 0 and the 6275 at bus 5 slot 1.
class SysfsRegisterTest : public SysfsTest {
protected:
    void SetUp() override { AddBoards(); }
};

TEST_F(SysfsRegisterTest, RegistersReadAndWriteTheMappedWindow) {
    const QivHandle handle = Open(3, 0x0E);
    ASSERT_TRUE(handle);

    ASSERT_EQ(api->QivRegisterWrite(handle, 0x6C, 0x100E767E), kQivSuccess);
    // Reading resource0 straight from the fake tree checks where the write landed without going
    // back through the register read path.
    EXPECT_EQ(FakeSysfsTree::ReadDword(Resource(k6271Dir, 0), 0x6C), 0x100E767Eu);
    // The value is put into the file behind the handle, so the read below can only return it by
    // reading the mapped file.
    FakeSysfsTree::WriteDword(Resource(k6271Dir, 0), 0x1FC, 0xCAFEF00D);
    int status = 0;
    EXPECT_EQ(api->QivRegisterRead(handle, 0x1FC, &status), 0xCAFEF00Du);
    EXPECT_EQ(status, kQivSuccess);

    uint32_t group[3]{};
    // 12 bytes from 0x68 fill the dwords at 0x68, 0x6C and 0x70: group[1] is the value written
    // above and group[2] the identifying value at 0x70.
    ASSERT_EQ(api->QivRegisterReadAll(handle, 0x68, sizeof group, group), kQivSuccess);
    EXPECT_EQ(group[1], 0x100E767Eu);
    EXPECT_EQ(group[2], 0x627110B5u);
}

TEST_F(SysfsRegisterTest, OffsetsOutsideTheWindowOrBetweenRegistersFail) {
    const QivHandle handle = Open(3, 0x0E);
    // 0x1FC reads above but 0x200 must fail, so the window ends there; 0x6E lies between two
    // dwords; 0xFFFFFFFC plus 4 wraps to 0 in 32 bits, so a bounds check done that way would
    // wrongly pass.
    for (const uint32_t offset : {0x200u, 0x6Eu, 0xFFFFFFFCu}) {
        int status = kQivSuccess;
        api->QivRegisterRead(handle, offset, &status);
        EXPECT_NE(status, kQivSuccess) << std::hex << offset;
        EXPECT_NE(api->QivRegisterWrite(handle, offset, 1), kQivSuccess) << std::hex << offset;
    }

    // A group running past the end fills nothing.
    uint32_t group[4] = {7, 7, 7, 7};
    // 16 bytes from 0x1F8 end at 0x208, past 0x200; group[0] staying 7 shows the part inside the
    // window was not read either.
    EXPECT_NE(api->QivRegisterReadAll(handle, 0x1F8, sizeof group, group), kQivSuccess);
    EXPECT_EQ(group[0], 7u);
    // Six bytes is not a whole number of dwords.
    EXPECT_NE(api->QivRegisterReadAll(handle, 0, 6, group), kQivSuccess);
}

TEST_F(SysfsRegisterTest, MailboxesAndDoorbellSitAtEachChipsOffsets) {
    const struct {
        const char* dir;
        uint32_t bus, slot;
        uint32_t mailbox2, mailbox7, doorbell;
    } chips[] = {{k6271Dir, 3, 0x0E, 0x48, 0x5C, 0x60}, {kQ620Dir, 4, 0, 0x188, 0x19C, 0x1A0}};
    for (const auto& chip : chips) {
        SCOPED_TRACE(chip.dir);
        const QivHandle handle = Open(chip.bus, chip.slot);
        ASSERT_EQ(api->QivRegisterMailboxWrite(handle, 2, 0xAAAAAAAA), kQivSuccess) << api->LastError();
        EXPECT_EQ(FakeSysfsTree::ReadDword(Resource(chip.dir, 0), chip.mailbox2), 0xAAAAAAAAu);

        FakeSysfsTree::WriteDword(Resource(chip.dir, 0), chip.mailbox7, 0x44444444);
        int status = 0;
        EXPECT_EQ(api->QivRegisterMailboxRead(handle, 7, &status), 0x44444444u);
        EXPECT_EQ(status, kQivSuccess);

        api->QivRegisterDoorbellSet(handle, 0x32466C53);
        EXPECT_EQ(FakeSysfsTree::ReadDword(Resource(chip.dir, 0), chip.doorbell), 0x32466C53u);

        // Mailbox 8 is refused on both chips.
        EXPECT_NE(api->QivRegisterMailboxWrite(handle, 8, 1), kQivSuccess);
    }
}

TEST_F(SysfsRegisterTest, MailboxesFailOnAChipWithoutThem) {
    const QivHandle handle = Open(5, 1);  // the 6275
    EXPECT_NE(api->QivRegisterMailboxWrite(handle, 0, 1), kQivSuccess);
    int status = kQivSuccess;
    api->QivRegisterMailboxRead(handle, 0, &status);
    EXPECT_NE(status, kQivSuccess);
    // The doorbell call's result is not checked, so its failure shows only in LastError.
    api->QivRegisterDoorbellSet(handle, 1);
    EXPECT_NE(api->LastError().find("doorbell"), std::string::npos);
}

}  // namespace
