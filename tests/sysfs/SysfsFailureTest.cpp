// What the backend answers when a device cannot be reached the way the
// program asks: broken sysfs files, stale handles, and services that user
// space does not have.

#include <gtest/gtest.h>

#include "SysfsFixture.h"

namespace {

class SysfsFailureTest : public SysfsTest {
protected:
    void SetUp() override { AddBoards(); }

    int OpenStatus(uint32_t bus, uint32_t slot) {
        // The handle starts non-null, so the check below shows that a failed open sets it back to
        // null.
        QivHandle handle = reinterpret_cast<QivHandle>(&handle);
        const int status = api->QivPciDeviceOpen(At(bus, slot), handle);
        if (status != kQivSuccess) {
            EXPECT_EQ(handle, nullptr);
        }
        return status;
    }
};

TEST_F(SysfsFailureTest, BrokenWindowFilesFailTheOpen) {
    const struct {
        const char* what;
        void (*breakIt)(const std::filesystem::path& dir);
    } cases[] = {
        {"no resource list", [](const auto& dir) { std::filesystem::remove(dir / "resource"); }},
        {"malformed resource list",
         [](const auto& dir) { FakeSysfsTree::WriteText(dir / "resource", "0x1 zz 0x200\n"); }},
        {"no register window file", [](const auto& dir) { std::filesystem::remove(dir / "resource0"); }},
        {"empty register window file", [](const auto& dir) { std::filesystem::resize_file(dir / "resource0", 0); }},
        {"register window is I/O",
         [](const auto& dir) {
             // The single line lists window 0 as an I/O range, and with the register window as I/O
             // the open fails.
             FakeSysfsTree::WriteText(dir / "resource", "0x000000000000d000 0x000000000000d0ff 0x0000000000040101\n");
         }},
    };
    // Each case adds a fresh board at 0B:00, breaks one of its files, expects the open to fail
    // with an error text, and then deletes the directory so the next case starts clean.
    for (const auto& c : cases) {
        const auto dir = tree.Add({"0000:0b:00.0", 0x6273, "0x5e2d\n", {kRegisters200}});
        c.breakIt(dir);
        EXPECT_NE(OpenStatus(0x0B, 0), kQivSuccess) << c.what;
        EXPECT_FALSE(api->LastError().empty()) << c.what;
        std::filesystem::remove_all(dir);
    }
    // Bus 0C has no device at all, so there is nothing to open.
    EXPECT_NE(OpenStatus(0x0C, 0), kQivSuccess);  // nothing there
}

TEST_F(SysfsFailureTest, AnUnmappableLocalWindowIsLeftOutNotFatal) {
    // With resource3 gone, the open still succeeds: window 2 keeps its base address and window 3
    // reports 0.
    std::filesystem::remove(Resource(k6271Dir, 3));
    const QivHandle handle = Open(3, 0x0E);
    uint32_t bases[6];
    ASSERT_EQ(api->QivPciBaseAddressesGet(handle, bases), kQivSuccess);
    EXPECT_NE(bases[2], 0u);
    EXPECT_EQ(bases[3], 0u);
}

TEST_F(SysfsFailureTest, StaleOrForeignHandlesFail) {
    const QivHandle handle = Open(3, 0x0E);
    // After the close, the same handle value is rejected with kSysfsInvalidHandle by both reads
    // and writes.
    ASSERT_EQ(api->QivPciDeviceClose(handle), kQivSuccess);
    int status = kQivSuccess;
    api->QivRegisterRead(handle, 0, &status);
    EXPECT_EQ(status, kSysfsInvalidHandle);
    EXPECT_EQ(api->QivRegisterWrite(handle, 0, 0), kSysfsInvalidHandle);

    QivDevice foreign;
    // A QivDevice this backend never opened is rejected, and so is a null handle.
    EXPECT_EQ(api->QivRegisterMailboxWrite(&foreign, 0, 0), kSysfsInvalidHandle);
    EXPECT_EQ(api->QivPciDeviceClose(nullptr), kSysfsInvalidHandle);
}

TEST_F(SysfsFailureTest, EepromAndCommonBufferAreAnsweredAsUnavailable) {
    const QivHandle handle = Open(3, 0x0E);
    int status = kQivSuccess;
    // EEPROM presence reads as 0 with a failing status and a fixed error text.
    EXPECT_EQ(api->QivSerialEepromPresent(handle, &status), 0);
    EXPECT_NE(status, kQivSuccess);
    EXPECT_EQ(api->LastError(), "EEPROM access is not available on this backend");

    // 0x2C words, so sizeof gives a byte count of 88.
    uint16_t words[0x2C]{};
    EXPECT_NE(api->QivSerialEepromRead(handle, EepromNM93CS46, words, sizeof words), kQivSuccess);
    EXPECT_NE(api->QivSerialEepromWrite(handle, EepromNM93CS46, words, sizeof words), kQivSuccess);
    EXPECT_EQ(api->LastError(), "EEPROM access is not available on this backend");

    // The buffer starts non-zero, so the check shows that a failed Get resets size to 0.
    QivCommonBuffer buffer{1, 2, 3};
    EXPECT_NE(api->QivPciCommonBufferGet(handle, buffer), kQivSuccess);
    EXPECT_EQ(buffer.size, 0u);
}

}  // namespace
