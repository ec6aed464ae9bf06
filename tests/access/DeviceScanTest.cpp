/*
 * Tests bus scanning, device opening and property matching on a simulated bus seen through a
 * recording layer, so every library call can be compared as text. The fixture builds the
 * simulator, the recording wrapper around it, the device context, a document over that context and
 * a frame spy that counts mode updates and disable calls. ScanBus fills the scan list and opens
 * its first device, OpenDevice switches to another list index, and CTarvikDoc::MatchProperties
 * marks scanned records that have a property-list entry. The tests expect m_matchState to be 1
 * when no device was found, 2 with an empty property list, -1 when every device is covered and 0
 * otherwise.
 */
#include <gtest/gtest.h>

#include "access/DeviceScan.h"
#include "app/TarvikDoc.h"
#include "sim/SimQivApi.h"
#include "support/RecordingQivApi.h"
#include "support/ScriptedPrompter.h"

namespace {

// Counts how often the context asks the frame to show the mode or to disable everything, so tests
// can check that it did.
class FrameSpy : public FrameEvents {
public:
    void UpdateModeDisplay() override { ++modeShown; }
    void DisableAll() override { ++disabled; }
    int modeShown = 0;
    int disabled = 0;
};

// A scan of a simulated bus through the recording layer.
class DeviceScan : public ::testing::Test {
protected:
    // Members are built in declaration order, so sim exists before api wraps it and ctx before doc
    // takes it; frame is only addressed in the body, once everything is built.
    explicit DeviceScan(SimBus bus = SimBus::Reference())
        : sim(std::move(bus)), api(sim), ctx(api, prompter, sleeper), doc(ctx) {
        ctx.SetFrame(&frame);
    }

    // The tests use the same index here as in the scan list, so Board(2) is the board behind scan
    // entry 2.
    SimBoard& Board(size_t i) { return sim.Bus().Board(i); }

    SimQivApi sim;
    RecordingQivApi api;
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx;
    CTarvikDoc doc;
    FrameSpy frame;
};

TEST_F(DeviceScan, FindsRecognisesAndOpensTheFirstDevice) {
    ASSERT_EQ(ScanBus(ctx), 1);
    EXPECT_EQ(ctx.m_mode, ModePci);
    EXPECT_EQ(ctx.m_pAccess, &ctx.PciAccess());
    EXPECT_FALSE(ctx.m_noPciDevices);
    ASSERT_EQ(ctx.m_scanList.Count(), 4u);

    // The reference bus yields these four chips in this order; the later tests rely on index 0
    // being the 6271.
    const ChipType expected[] = {Chip6271, Chip6273, ChipQ620, Chip6275};
    for (size_t i = 0; i < 4; ++i) {
        const DeviceRecord& r = *ctx.m_scanList.At(i);
        EXPECT_EQ(r.chipType, expected[i]) << i;
        EXPECT_EQ(r.status, 0u) << "reference boards are supported";
        EXPECT_EQ(r.description, r.FormatDescription());
        EXPECT_GE(r.boardType, 2u);
    }
    EXPECT_NE(ctx.m_hDevice, nullptr);
    EXPECT_EQ(ctx.m_device.deviceId, ctx.m_scanList.At(0)->deviceId);
    EXPECT_EQ(ctx.CurrentChip(), Chip6271);
    EXPECT_GE(frame.modeShown, 1);
    EXPECT_TRUE(prompter.Shown().empty());
}

TEST_F(DeviceScan, UnknownIdsAreNotSupportedAndKeepDefaults) {
    SimBus bus;
    SimBoardSpec spec = SimBoardSpec::Reference(Chip6273, 2, 3);
    // Device id 0x1234 is not in the reference table, so the record is flagged as unsupported and
    // keeps its default board type and flash base, while the chip is still read from the board.
    spec.deviceId = 0x1234;
    bus.Add(spec);
    sim.Bus() = std::move(bus);
    ASSERT_EQ(ScanBus(ctx), 1);
    const DeviceRecord& r = *ctx.m_scanList.At(0);
    EXPECT_EQ(r.status, StatusNotReferenceBoard);
    EXPECT_EQ(r.chipType, Chip6273) << "recognised from the chip, not the table";
    EXPECT_EQ(r.boardType, 1u);
    EXPECT_EQ(r.flashBase, 0xFFFFFFFFu);
}

// A 6275 named "Bridge6275" is left as ChipNone but one named "pci6275x" is recognised, so the
// board's name text decides, compared without regard to case.
TEST_F(DeviceScan, A6275IsRecognisedByItsNameTextAlone) {
    SimBus bus;
    bus.Add(SimBoardSpec::Reference(Chip6275, 1, 1));
    SimBoardSpec renamed = SimBoardSpec::Reference(Chip6275, 1, 2);
    renamed.name = "Bridge6275";
    bus.Add(renamed);
    SimBoardSpec lower = SimBoardSpec::Reference(Chip6275, 1, 3);
    lower.name = "pci6275x";
    bus.Add(lower);
    sim.Bus() = std::move(bus);
    ASSERT_EQ(ScanBus(ctx), 1);
    EXPECT_EQ(ctx.m_scanList.At(0)->chipType, Chip6275);
    EXPECT_EQ(ctx.m_scanList.At(1)->chipType, ChipNone);
    EXPECT_EQ(ctx.m_scanList.At(2)->chipType, Chip6275) << "the name is compared ignoring case";
}

// With no board, one find call is made and the context stays in mode None with no access object; a
// later MatchProperties keeps state 1 and leaves the document unmodified.
TEST_F(DeviceScan, EmptyBusMakesOneFindCallAndLeavesModeNone) {
    sim.Bus() = SimBus{};
    EXPECT_EQ(ScanBus(ctx), 0);
    EXPECT_EQ(api.Calls(), (std::vector<std::string>{"QivPciDeviceFind(FFFFFFFF, FFFFFFFF, FFFFFFFF, FFFFFFFF, 13881)"}));
    EXPECT_EQ(ctx.m_mode, ModeNone);
    EXPECT_EQ(ctx.m_pAccess, nullptr);
    EXPECT_TRUE(ctx.m_noPciDevices);
    EXPECT_EQ(ctx.m_matchState, 1);

    doc.MatchProperties();
    EXPECT_EQ(ctx.m_matchState, 1);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DeviceScan, FailedFindPartWayLeavesAnEmptyListInPciMode) {
    // The find fails on a later call, so the list is left empty, yet unlike an empty bus the
    // context stays in PCI mode with its PCI access object.
    sim.Bus().findFailsAt = 2;
    EXPECT_EQ(ScanBus(ctx), 0);
    EXPECT_EQ(ctx.m_scanList.Count(), 0u);
    EXPECT_EQ(ctx.m_mode, ModePci);
    EXPECT_EQ(ctx.m_pAccess, &ctx.PciAccess());
}

TEST_F(DeviceScan, OpenFailureReportsAndKeepsTheCurrentDevice) {
    ASSERT_EQ(ScanBus(ctx), 1);
    const DeviceRecord before = ctx.m_device;
    Board(2).Faults().openFails = true;
    // A failed open returns 0, shows an error naming the entry's description, keeps the current
    // device record unchanged and disables the frame once.
    EXPECT_EQ(OpenDevice(ctx, 2), 0);
    EXPECT_EQ(prompter.Shown().back(), "ERROR: Unable to open device: " + ctx.m_scanList.At(2)->description);
    EXPECT_EQ(ctx.m_device, before);
    EXPECT_EQ(frame.disabled, 1);
}

TEST_F(DeviceScan, CloseFailureIsReportedAndTheNewDeviceStillOpens) {
    ASSERT_EQ(ScanBus(ctx), 1);
    Board(0).Faults().closeFails = true;
    // Failing to close the old handle only shows an error; the new device still opens and its chip
    // becomes current.
    EXPECT_EQ(OpenDevice(ctx, 1), 1);
    EXPECT_EQ(prompter.Shown(), (std::vector<std::string>{"ERROR: Failed to release old device handle."}));
    EXPECT_EQ(ctx.CurrentChip(), Chip6273);
}

TEST_F(DeviceScan, SelectingTheOpenDeviceClosesAndReopensIt) {
    ASSERT_EQ(ScanBus(ctx), 1);
    // Clearing the record first leaves only the reopen in it: exactly a close followed by an open
    // of device A271, vendor 5E2D.
    api.Clear();
    EXPECT_EQ(OpenDevice(ctx, 0), 1);
    const auto calls = api.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "QivPciDeviceClose()");
    EXPECT_TRUE(calls[1].starts_with("QivPciDeviceOpen(A271, 5E2D"));
}

// Matching the scan against a property list.
class Matching : public DeviceScan {
protected:
    // Every matching test starts from a completed scan of the reference bus.
    Matching() { EXPECT_EQ(ScanBus(ctx), 1); }
    void AddEntry(uint32_t deviceId, uint32_t flashBase) {
        DeviceRecord entry;
        entry.deviceId = deviceId;
        entry.vendorId = kQivVendorId;
        entry.flashBase = flashBase;
        // Set to ChipNone so that a scanned chip surviving the match shows the merge never copies
        // it.
        entry.chipType = ChipNone;  // never taken from the entry
        ctx.m_propList.Append(entry);
    }
};

TEST_F(Matching, EmptyPropertyListMarksTheDocumentModified) {
    doc.MatchProperties();
    EXPECT_EQ(ctx.m_matchState, 2);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(Matching, EveryDeviceCoveredGivesMinusOne) {
    for (const DeviceRecord& r : ctx.m_scanList) AddEntry(r.deviceId, 0x1000);
    // Every record ends with flash base 0x1000, so when two entries share ids the earlier one
    // wins; m_device keeps its own value because matching only updates the scan list.
    AddEntry(0xA271, 0x2000);  // a later duplicate entry is never taken
    doc.MatchProperties();
    EXPECT_EQ(ctx.m_matchState, -1);
    for (const DeviceRecord& r : ctx.m_scanList) {
        EXPECT_EQ(r.status & StatusHasPropertyEntry, StatusHasPropertyEntry);
        EXPECT_EQ(r.flashBase, 0x1000u);
        EXPECT_NE(r.chipType, ChipNone);
    }
    EXPECT_NE(ctx.m_device.flashBase, 0x1000u) << "the open device is not refreshed by matching";
}

TEST_F(Matching, DevicesWithoutEntriesGiveZeroAndStatusFive) {
    // Only the second reference board (0xA273) is covered, giving state 0 and load status
    // LoadDevicesWithoutEntry; entry 0 lacks the flag and entry 1 has it.
    AddEntry(0xA273, 0x3000);
    doc.MatchProperties();
    EXPECT_EQ(ctx.m_matchState, 0);
    EXPECT_EQ(ctx.m_loadStatus, LoadDevicesWithoutEntry);
    EXPECT_EQ(ctx.m_scanList.At(0)->status & StatusHasPropertyEntry, 0u);
    EXPECT_EQ(ctx.m_scanList.At(1)->status & StatusHasPropertyEntry, StatusHasPropertyEntry);
}

TEST_F(DeviceScan, TwoBoardsWithTheSameIdsBothTakeTheFirstEntry) {
    SimBus bus;
    bus.Add(SimBoardSpec::Reference(Chip6273, 1, 1));
    bus.Add(SimBoardSpec::Reference(Chip6273, 1, 2));
    sim.Bus() = std::move(bus);
    ASSERT_EQ(ScanBus(ctx), 1);
    DeviceRecord entry;
    entry.deviceId = 0xA273;
    entry.vendorId = kQivVendorId;
    entry.flashBase = 0x4000;
    ctx.m_propList.Append(entry);
    doc.MatchProperties();
    EXPECT_EQ(ctx.m_matchState, -1);
    for (const DeviceRecord& r : ctx.m_scanList) EXPECT_EQ(r.flashBase, 0x4000u);
    // Two distinct boards, told apart by slot, both take settings from the single entry.
    EXPECT_NE(ctx.m_scanList.At(0)->slotNumber, ctx.m_scanList.At(1)->slotNumber);
}

TEST_F(Matching, StartupRemembersTheFileOnlyWhenItCoversEveryDevice) {
    const std::string path = ::testing::TempDir() + "tarvik-match.qiv";
    AddEntry(0xA271, 0x5000);
    ASSERT_EQ(doc.WritePropertiesFile(path), 1);
    ctx.m_propList.Clear();
    // OpenAtStartup returns 0 and remembers no path while the file covers only one of the four
    // scanned devices.
    EXPECT_EQ(doc.OpenAtStartup(path), 0) << "three scanned devices have no entry";
    EXPECT_TRUE(ctx.m_propPath.empty());
    EXPECT_EQ(ctx.m_matchState, 0);

    // Entries for the other scanned devices are appended, and the rewritten file then opens with
    // result 1, its path remembered and match state -1.
    for (size_t i = 1; i < ctx.m_scanList.Count(); ++i) AddEntry(ctx.m_scanList.At(i)->deviceId, 0x5000);
    ASSERT_EQ(doc.WritePropertiesFile(path), 1);
    EXPECT_EQ(doc.OpenAtStartup(path), 1);
    EXPECT_EQ(ctx.m_propPath, path);
    EXPECT_EQ(ctx.m_matchState, -1);
    std::remove(path.c_str());
}

}  // namespace
