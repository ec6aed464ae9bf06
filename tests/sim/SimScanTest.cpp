// The simulated bus as the program's scan sees it: enumeration, location
// filter, chip recognition from the identification registers and name text,
// and the find and open faults a scan must survive.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "access/DeviceScan.h"
#include "sim/SimFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

class SimScanTest : public SimFixture {
protected:
    // Passing kQivFindCount as the request makes find return the number of matches in that same
    // argument.
    uint32_t Count(QivLocation location) {
        uint32_t request = kQivFindCount;
        EXPECT_EQ(api.QivPciDeviceFind(location, request), kQivSuccess);
        return request;
    }

    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    // No recorder here: the scan calls api directly.
    DeviceContext ctx{api, prompter, sleeper};
};

TEST_F(SimScanTest, ScanRecognisesEveryReferenceBoard) {
    ASSERT_EQ(ScanBus(ctx), 1);
    ASSERT_EQ(ctx.m_scanList.Count(), 4u);

    // Expected device ID and chip for each scan position, in the order the scan lists them.
    const std::pair<uint32_t, ChipType> expected[] = {
        {0xA271, Chip6271}, {0xA273, Chip6273}, {0xA620, ChipQ620}, {0xA275, Chip6275}};
    std::set<std::pair<uint32_t, uint32_t>> locations;
    for (size_t i = 0; i < 4; ++i) {
        const DeviceRecord& record = *ctx.m_scanList.At(i);
        EXPECT_EQ(record.deviceId, expected[i].first);
        EXPECT_EQ(record.vendorId, kQivVendorId);
        EXPECT_EQ(record.chipType, expected[i].second) << record.SerialText();
        EXPECT_EQ(record.status, 0u) << "a reference board";
        // No board sits at bus 0, slot 0, and the set must end with four distinct bus/slot pairs.
        EXPECT_FALSE(record.busNumber == 0 && record.slotNumber == 0);
        locations.insert({record.busNumber, record.slotNumber});
    }
    EXPECT_EQ(locations.size(), 4u);
    EXPECT_EQ(ctx.m_scanList.At(3)->SerialText().substr(0, 7), "Pci6275");
    // The scan makes the first record, the 6271, the current device and opens it.
    EXPECT_EQ(ctx.m_device.chipType, Chip6271);
    EXPECT_NE(ctx.m_hDevice, nullptr);
    EXPECT_TRUE(prompter.Shown().empty());
}

// Renaming the 6275 leaves its IDs unchanged, yet the scan then reports ChipNone, so the name text
// alone decides this chip.
TEST_F(SimScanTest, A6275IsKnownByItsNameTextOnly) {
    SimQivApi renamed{SimBus{}};
    SimBoardSpec spec = SimBoardSpec::Reference(Chip6275, 2, 9);
    spec.name = "Bridge-EVB";
    renamed.Bus().Add(spec);
    DeviceContext other{renamed, prompter, sleeper};

    ASSERT_EQ(ScanBus(other), 1);
    EXPECT_EQ(other.m_scanList.At(0)->chipType, ChipNone);
}

TEST_F(SimScanTest, ChipListGivesOneBoardPerEntryInOrder) {
    const ChipType chips[] = {ChipQ620, Chip6271, Chip6271};
    SimQivApi listed{SimBus::ForChips(chips)};
    DeviceContext other{listed, prompter, sleeper};

    ASSERT_EQ(ScanBus(other), 1);
    ASSERT_EQ(other.m_scanList.Count(), 3u);
    EXPECT_EQ(other.m_scanList.At(0)->chipType, ChipQ620);
    EXPECT_EQ(other.m_scanList.At(1)->chipType, Chip6271);
    EXPECT_EQ(other.m_scanList.At(2)->chipType, Chip6271);
    // Two boards of the same chip still get distinct slots.
    EXPECT_NE(other.m_scanList.At(1)->slotNumber, other.m_scanList.At(2)->slotNumber);
}

TEST_F(SimScanTest, LocationFilterTreatsAllOnesAsAny) {
    const SimBoard& q620 = api.Bus().Board(kQ620);
    struct Case {
        // A field of all ones matches any value. The Q620's bus is shared with one other board,
        // hence the count of 2 for that bus.
        uint32_t device, vendor, bus, slot, count;
    } cases[] = {
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 4},
        {0xA620, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 1},
        {0xFFFFFFFF, kQivVendorId, 0xFFFFFFFF, 0xFFFFFFFF, 4},
        {0xFFFFFFFF, 0xFFFFFFFF, q620.Bus(), 0xFFFFFFFF, 2},
        {0xFFFFFFFF, 0xFFFFFFFF, q620.Bus(), q620.Slot(), 1},
        {0xA620, 0x1234, 0xFFFFFFFF, 0xFFFFFFFF, 0},
    };
    for (const Case& c : cases) {
        QivLocation location{c.device, c.vendor, c.bus, c.slot, {}};
        EXPECT_EQ(Count(location), c.count) << std::hex << c.device << " " << c.bus << " " << c.slot;
    }

    // With request 0, find fills in the first match's bus, slot and serial text in the location
    // passed.
    QivLocation byId{0xA620, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, {}};
    uint32_t position = 0;
    ASSERT_EQ(api.QivPciDeviceFind(byId, position), kQivSuccess);
    EXPECT_EQ(byId.busNumber, q620.Bus());
    EXPECT_EQ(byId.slotNumber, q620.Slot());
    EXPECT_EQ(byId.SerialText(), "IopQ620");
}

TEST_F(SimScanTest, FindBeyondTheLastDeviceFails) {
    QivLocation location;
    // Position 4 is one past the fourth and last reference board.
    uint32_t position = 4;
    EXPECT_NE(api.QivPciDeviceFind(location, position), kQivSuccess);
}

TEST_F(SimScanTest, InjectedFindFailureEmptiesTheScan) {
    // A find failure partway through leaves no partial list: ScanBus returns 0 and the mode stays
    // PCI.
    api.Bus().findFailsAt = 2;
    EXPECT_EQ(ScanBus(ctx), 0);
    EXPECT_TRUE(ctx.m_scanList.Empty());
    EXPECT_EQ(ctx.m_mode, ModePci);
}

TEST_F(SimScanTest, InjectedOpenFailureIsReportedWhenTheFirstDeviceIsOpened) {
    // When the open fails, the four records are kept, no handle is set, and exactly one message is
    // shown, starting with the error text.
    api.Bus().Board(k6271).Faults().openFails = true;
    EXPECT_EQ(ScanBus(ctx), 0);
    EXPECT_EQ(ctx.m_scanList.Count(), 4u);
    EXPECT_EQ(ctx.m_hDevice, nullptr);
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0].rfind("ERROR: Unable to open device: ", 0), 0u);
}

TEST_F(SimScanTest, ReloadedDeviceIdIsWhatTheBusReports) {
    SimChip& chip = Chip(k6273);
    chip.SetEepromField(0x00, 2, 0xB273);  // the 6273's EEPROM holds the device ID first
    ASSERT_TRUE(chip.ReloadFromEeprom());

    QivLocation location{0xB273, kQivVendorId, 0xFFFFFFFF, 0xFFFFFFFF, {}};
    // The count by the reloaded ID is 1, so find matches against the ID the chip now reports.
    EXPECT_EQ(Count(location), 1u);
}

}  // namespace
