// Finding Qiv devices: which directories count, their order, what a
// position request reports and how the location filter narrows the search.

#include <gtest/gtest.h>

#include "SysfsFixture.h"

namespace {

class SysfsEnumerationTest : public SysfsTest {
protected:
    void SetUp() override {
        AddBoards();
        // Passed over: a malformed vendor file, a missing device file, a name
        // that is no PCI address.
        tree.Add({"0000:07:00.0", 0x6271, "garbage\n", {kRegisters200}});
        // Add returns the directory, so its device file can be deleted right after it is written.
        std::filesystem::remove(tree.Add({"0000:08:00.0", 0x6271, "0x5e2d\n", {kRegisters200}}) / "device");
        tree.Add({"not-a-device", 0x6271, "0x5e2d\n", {kRegisters200}});
    }

    // With kQivFindCount as the request, Find writes the number of matches back into request.
    uint32_t Count(const QivLocation& filter) {
        QivLocation location = filter;
        uint32_t request = kQivFindCount;
        EXPECT_EQ(api->QivPciDeviceFind(location, request), kQivSuccess) << api->LastError();
        return request;
    }
};

TEST_F(SysfsEnumerationTest, ListsOnlyWellFormedQivDevicesInAddressOrder) {
    // Only the three Qiv boards count; the other vendor's board and the three bad directories are
    // passed over.
    ASSERT_EQ(Count(QivLocation{}), 3u);

    const struct {
        uint32_t deviceId, bus, slot;
        const char* name;
    } expected[] = {{0x6271, 3, 0x0E, "Pci6271"}, {0x0620, 4, 0, "Pci0620"}, {0x6275, 5, 1, "Pci6275"}};
    for (uint32_t i = 0; i < 3; ++i) {
        QivLocation location;
        // A request below kQivFindCount is a zero-based position, and Find fills location with the
        // device there.
        uint32_t request = i;
        ASSERT_EQ(api->QivPciDeviceFind(location, request), kQivSuccess);
        EXPECT_EQ(location.deviceId, expected[i].deviceId);
        EXPECT_EQ(location.vendorId, kQivVendorId);
        EXPECT_EQ(location.busNumber, expected[i].bus);
        EXPECT_EQ(location.slotNumber, expected[i].slot);
        EXPECT_EQ(location.SerialText(), expected[i].name);
    }

    QivLocation location;
    // Position 3 is one past the last match: it fails and leaves an error text.
    uint32_t beyond = 3;
    EXPECT_NE(api->QivPciDeviceFind(location, beyond), kQivSuccess);
    EXPECT_FALSE(api->LastError().empty());
}

TEST_F(SysfsEnumerationTest, LocationFilterMatchesEveryGivenField) {
    const struct {
        uint32_t deviceId, vendorId, bus, slot, count;
    } cases[] = {
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 3},
        {0x6275, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 1},
        {0xFFFFFFFF, kQivVendorId, 4, 0xFFFFFFFF, 1},
        {0xFFFFFFFF, 0xFFFFFFFF, 3, 0x0E, 1},
        {0xFFFFFFFF, 0xFFFFFFFF, 3, 0x0F, 0},
        {0x6271, 0xFFFFFFFF, 4, 0xFFFFFFFF, 0},
        {0xFFFFFFFF, 0x8086, 0xFFFFFFFF, 0xFFFFFFFF, 0},  // other vendors are never listed
    };
    // All-ones fields are wildcards and every given field must match, e.g. bus 4 with device 6271
    // finds nothing because bus 4 holds the 0620.
    for (const auto& c : cases) {
        const QivLocation filter{c.deviceId, c.vendorId, c.bus, c.slot, {}};
        EXPECT_EQ(Count(filter), c.count)
            << std::hex << c.deviceId << " " << c.vendorId << " " << c.bus << " " << c.slot;
    }

    // A position counts among the matching devices only.
    QivLocation location{0xFFFFFFFF, 0xFFFFFFFF, 5, 0xFFFFFFFF, {}};
    // Position 0 among the bus-5 matches is the 6275, not the first device on the bus overall.
    uint32_t first = 0;
    ASSERT_EQ(api->QivPciDeviceFind(location, first), kQivSuccess);
    EXPECT_EQ(location.deviceId, 0x6275u);
}

TEST_F(SysfsEnumerationTest, UnreadableRootFailsButEmptyRootCountsNone) {
    // A root that does not exist makes Find fail, while an empty root that does exist succeeds
    // with a count of 0.
    SysfsQivApi missing(tree.Root() / "absent");
    QivLocation location;
    uint32_t request = kQivFindCount;
    EXPECT_NE(missing.QivPciDeviceFind(location, request), kQivSuccess);

    std::filesystem::create_directory(tree.Root() / "empty");
    SysfsQivApi empty(tree.Root() / "empty");
    request = kQivFindCount;
    EXPECT_EQ(empty.QivPciDeviceFind(location, request), kQivSuccess);
    EXPECT_EQ(request, 0u);
}

}  // namespace
