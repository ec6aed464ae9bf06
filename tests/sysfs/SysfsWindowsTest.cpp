// The device's PCI windows as the rest of the program reaches them: host
// addresses in the layer's window map, local bus transfers through the
// local space windows, and I/O ports.

#include <gtest/gtest.h>

#include <array>

#include "SysfsFixture.h"

namespace {

class SysfsWindowsTest : public SysfsTest {
protected:
    void SetUp() override {
        AddBoards();
        handle = Open(3, 0x0E);
        ASSERT_TRUE(handle);
    }

    // Places local space 0 (window 2, 64 KB) at `base` on the local bus.
    void PlaceLocal0(uint32_t base, bool enabled) {
        ASSERT_EQ(api->QivRegisterWrite(handle, 0x00, 0xFFFF0000), kQivSuccess);
        ASSERT_EQ(api->QivRegisterWrite(handle, 0x04, base | (enabled ? 1u : 0u)), kQivSuccess);
    }

    QivHandle handle = nullptr;
};

TEST_F(SysfsWindowsTest, BaseAddressesAreHostWindowsOverTheMappedFiles) {
    uint32_t bases[6];
    ASSERT_EQ(api->QivPciBaseAddressesGet(handle, bases), kQivSuccess);
    EXPECT_EQ(bases[1], kIoPorts100.start);  // the I/O window's first port
    EXPECT_EQ(bases[4], 0u);
    EXPECT_EQ(bases[5], 0u);

    HostWindowMap& windows = api->HostWindows();
    ASSERT_TRUE(windows.Store(bases[2] + 0x10, 4, 0x12345678));
    EXPECT_EQ(FakeSysfsTree::ReadDword(Resource(k6271Dir, 2), 0x10), 0x12345678u);
    uint32_t value = 0;
    ASSERT_TRUE(windows.Load(bases[2] + 0x11, 1, value));
    EXPECT_EQ(value, 0x56u);
    ASSERT_TRUE(windows.Load(bases[2] + 0x12, 2, value));
    EXPECT_EQ(value, 0x1234u);
    ASSERT_TRUE(windows.Load(bases[0] + 0x70, 4, value));
    EXPECT_EQ(value, 0x627110B5u);

    // One past the end of a window, and a unit straddling it, fault.
    EXPECT_FALSE(windows.Load(bases[3] + 0x1000, 1, value));
    EXPECT_FALSE(windows.Load(bases[3] + 0xFFE, 4, value));
    EXPECT_FALSE(windows.Store(bases[0] + 0x200, 4, 0));
    // A unit off its natural alignment is refused, not split.
    EXPECT_FALSE(windows.Load(bases[2] + 2, 4, value));
}

TEST_F(SysfsWindowsTest, CloseTakesTheWindowsOutOfTheMap) {
    uint32_t bases[6];
    ASSERT_EQ(api->QivPciBaseAddressesGet(handle, bases), kQivSuccess);
    ASSERT_EQ(api->QivPciDeviceClose(handle), kQivSuccess);

    uint32_t value = 0;
    for (const int bar : {0, 2, 3}) EXPECT_FALSE(api->HostWindows().Contains(bases[bar], 1)) << bar;
    EXPECT_FALSE(api->HostWindows().Load(bases[2], 4, value));
    EXPECT_NE(api->QivPciBaseAddressesGet(handle, bases), kQivSuccess);
    EXPECT_NE(api->QivPciDeviceClose(handle), kQivSuccess);
}

TEST_F(SysfsWindowsTest, LocalBusTransfersGoThroughTheWindowTheRemapPlaces) {
    PlaceLocal0(0x00100000, true);
    const std::array<uint8_t, 8> image{1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(api->QivBusIopWrite(handle, 0, 0x00100010, 1, image.data(), image.size(), QivWidth32), kQivSuccess)
        << api->LastError();
    EXPECT_EQ(FakeSysfsTree::ReadDword(Resource(k6271Dir, 2), 0x10), 0x04030201u);
    EXPECT_EQ(FakeSysfsTree::ReadDword(Resource(k6271Dir, 2), 0x14), 0x08070605u);

    std::array<uint8_t, 8> back{};
    ASSERT_EQ(api->QivBusIopRead(handle, 0, 0x00100010, 1, back.data(), back.size(), QivWidth8), kQivSuccess);
    EXPECT_EQ(back, image);

    // The last bytes of the window are reachable; one more is not.
    EXPECT_EQ(api->QivBusIopRead(handle, 0, 0x0010FFF8, 1, back.data(), 8, QivWidth16), kQivSuccess);
    EXPECT_NE(api->QivBusIopRead(handle, 0, 0x0010FFFC, 1, back.data(), 8, QivWidth32), kQivSuccess);
    EXPECT_NE(api->QivBusIopRead(handle, 0, 0x000FFFFC, 1, back.data(), 8, QivWidth32), kQivSuccess);
}

TEST_F(SysfsWindowsTest, LocalBusTransfersRefuseWhatNoWindowCanCarry) {
    std::array<uint8_t, 8> bytes{};
    PlaceLocal0(0x00100000, false);
    EXPECT_NE(api->QivBusIopWrite(handle, 0, 0x00100000, 1, bytes.data(), 8, QivWidth32), kQivSuccess);

    PlaceLocal0(0x00100000, true);
    const struct {
        uint32_t space, address, count;
        int width;
    } refused[] = {
        {1, 0x00100000, 8, QivWidth32},  // only local space 0 exists
        {0, 0x00100002, 8, QivWidth32},  // units off their alignment
        {0, 0x00100000, 6, QivWidth32},  // not whole units
        {0, 0x00100000, 8, 3},           // no such width code
    };
    for (const auto& r : refused)
        EXPECT_NE(api->QivBusIopWrite(handle, r.space, r.address, 1, bytes.data(), r.count, r.width), kQivSuccess)
            << std::hex << r.address;
    EXPECT_EQ(FakeSysfsTree::ReadDword(Resource(k6271Dir, 2), 0), 0u);

    // A range register decoding more than the window holds: a transfer
    // running past the window's end is refused before anything is written.
    ASSERT_EQ(api->QivRegisterWrite(handle, 0x00, 0xFFFE0000), kQivSuccess);
    const std::array<uint8_t, 8> ones{1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_NE(api->QivBusIopWrite(handle, 0, 0x0010FFFC, 1, ones.data(), 8, QivWidth32), kQivSuccess);
    EXPECT_EQ(FakeSysfsTree::ReadDword(Resource(k6271Dir, 2), 0xFFFC), 0u);
}

TEST_F(SysfsWindowsTest, Q620LocalSpace1IsItsSecondWindow) {
    const QivHandle q620 = Open(4, 0);
    ASSERT_EQ(api->QivRegisterWrite(q620, 0xA8, 0xFFFF0000), kQivSuccess);
    ASSERT_EQ(api->QivRegisterWrite(q620, 0xAC, 0x20000001), kQivSuccess);
    const uint8_t byte = 0x5A;
    ASSERT_EQ(api->QivBusIopWrite(q620, 0, 0x20000104, 1, &byte, 1, QivWidth8), kQivSuccess) << api->LastError();
    EXPECT_EQ(FakeSysfsTree::ReadDword(Resource(kQ620Dir, 1), 0x104), 0x5Au);
}

TEST_F(SysfsWindowsTest, IoPortsGoThroughTheIoResourceFile) {
    const uint32_t value = 0xBEEF;
    ASSERT_EQ(api->QivIoPortWrite(handle, 0xD004, QivWidth16, &value), kQivSuccess) << api->LastError();
    EXPECT_EQ(FakeSysfsTree::ReadDword(Resource(k6271Dir, 1), 4), 0xBEEFu);
    int status = 0;
    EXPECT_EQ(api->QivIoPortRead(handle, 0xD004, QivWidth32, &status), 0xBEEFu);
    EXPECT_EQ(status, kQivSuccess);
    EXPECT_EQ(api->QivIoPortRead(handle, 0xD005, QivWidth8, &status), 0xBEu);

    for (const uint32_t port : {0xCFFFu, 0xD0FEu, 0xD100u}) {
        api->QivIoPortRead(handle, port, QivWidth32, &status);
        EXPECT_NE(status, kQivSuccess) << std::hex << port;
    }
    const QivHandle q620 = Open(4, 0);  // no I/O window
    api->QivIoPortRead(q620, 0xD004, QivWidth8, &status);
    EXPECT_NE(status, kQivSuccess);
}

}  // namespace
