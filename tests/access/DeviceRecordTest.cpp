/*
 * Tests the stored 72-byte form of a device record, its defaults and reset, the merge of
 * property-list settings into a scanned record, the record list's bounds, the chip recognition
 * tables and the reference board table. SampleRecord supplies one record with every stored field
 * moved off its default, which the layout, round-trip and merge tests serialize or copy from. The
 * description and status live only in memory: Serialize drops them, while ResetToDefaults and
 * MergeSettingsFrom leave them as they were.
 */
#include <gtest/gtest.h>

#include "access/ChipTypes.h"
#include "access/DeviceRecord.h"
#include "access/ReferenceBoards.h"

namespace {

// Each stored field differs from its default, so a round trip or merge that loses a field shows as
// a mismatch.
DeviceRecord SampleRecord() {
    DeviceRecord r;
    r.deviceId = 0xA273;
    r.vendorId = 0x5E2D;
    r.busNumber = 3;
    r.slotNumber = 0x0E;
    r.serialText = {'P', 'c', 'i', '6', '2', '7', '3'};
    r.chipType = Chip6273;
    r.eepromType = EepromNM93CS56;
    r.flashType = FlashAM29LV040B;
    r.flashBase = 0x00F00000;
    r.flashAccess = FlashAccessHost;
    r.reservedSize = 0x12345678;
    r.hasLocalCpu = 1;
    r.bigEndianCpu = 0;
    r.ramImageFormat = ImageElf;
    r.romImageFormat = ImageSrec;
    r.boardType = 3;
    return r;
}

TEST(DeviceRecord, StoredLayoutIsLittleEndianAtFixedOffsets) {
    const auto bytes = SampleRecord().Serialize();
    ASSERT_EQ(bytes.size(), 72u);
    // Multi-byte fields are written least significant byte first: deviceId 0xA273 becomes 0x73 at
    // byte 0 and 0xA2 at byte 1.
    EXPECT_EQ(bytes[0], 0x73);  // deviceId
    EXPECT_EQ(bytes[1], 0xA2);
    EXPECT_EQ(bytes[4], 0x2D);  // vendorId
    EXPECT_EQ(bytes[12], 0x0E);  // slotNumber
    EXPECT_EQ(bytes[16], 'P');  // serialText
    EXPECT_EQ(bytes[32], Chip6273);
    // reservedSize 0x12345678 fills bytes 52 to 55 as 78 56 34 12.
    EXPECT_EQ(bytes[52], 0x78);  // reservedSize, least significant byte first
    EXPECT_EQ(bytes[55], 0x12);
    EXPECT_EQ(bytes[64], ImageElf);  // two 16-bit image formats
    EXPECT_EQ(bytes[66], ImageSrec);
    EXPECT_EQ(bytes[68], 3);  // boardType
}

TEST(DeviceRecord, RoundTripKeepsEveryStoredFieldAndDropsTheRest) {
    DeviceRecord original = SampleRecord();
    original.description = "not stored";
    original.status = StatusHasPropertyEntry;
    const auto bytes = original.Serialize();
    DeviceRecord back = DeviceRecord::Deserialize(bytes);
    // Unstored fields come back empty and zero, and are copied back before the whole-record
    // comparison so that only stored fields decide it.
    EXPECT_TRUE(back.description.empty());
    EXPECT_EQ(back.status, 0u);
    back.description = original.description;
    back.status = original.status;
    EXPECT_EQ(back, original);
}

TEST(DeviceRecord, DefaultsAreThoseOfAnUnknownBoard) {
    DeviceRecord r;
    EXPECT_EQ(r.deviceId, 0xFFFFFFFFu);
    EXPECT_EQ(r.eepromType, EepromNone);
    EXPECT_EQ(r.flashType, FlashUnsupported);
    EXPECT_EQ(r.flashBase, 0xFFFFFFFFu);
    EXPECT_EQ(r.reservedSize, 0x80000u);
    EXPECT_EQ(r.bigEndianCpu, 1u);
    EXPECT_EQ(r.boardType, 1u);

    DeviceRecord changed = SampleRecord();
    changed.description = "kept";
    changed.status = 3;
    // ResetToDefaults restores the stored fields, chipType to ChipNone among them, yet leaves the
    // in-memory description and status alone.
    changed.ResetToDefaults();
    EXPECT_EQ(changed.description, "kept");
    EXPECT_EQ(changed.status, 3u);
    EXPECT_EQ(changed.chipType, ChipNone);
}

TEST(DeviceRecord, MergeTakesSettingsButKeepsTheScannedIdentity) {
    DeviceRecord scanned;
    scanned.busNumber = 1;
    scanned.slotNumber = 2;
    scanned.chipType = ChipQ620;
    scanned.description = "scan";
    scanned.status = StatusNotReferenceBoard;
    scanned.serialText = {'X'};

    const DeviceRecord entry = SampleRecord();
    // The settings (ids, flash base, reserved size, board type) come from the entry; bus, slot,
    // chip, serial text, description and status stay as scanned.
    scanned.MergeSettingsFrom(entry);
    EXPECT_EQ(scanned.deviceId, entry.deviceId);
    EXPECT_EQ(scanned.flashBase, entry.flashBase);
    EXPECT_EQ(scanned.reservedSize, entry.reservedSize);
    EXPECT_EQ(scanned.boardType, entry.boardType);
    EXPECT_EQ(scanned.busNumber, 1u);
    EXPECT_EQ(scanned.slotNumber, 2u);
    EXPECT_EQ(scanned.chipType, ChipQ620);
    EXPECT_EQ(scanned.SerialText(), "X");
    EXPECT_EQ(scanned.description, "scan");
    EXPECT_EQ(scanned.status, StatusNotReferenceBoard);
}

TEST(DeviceRecord, DescriptionFormat) {
    // Bus and slot print as two hex digits, the ids as four.
    EXPECT_EQ(SampleRecord().FormatDescription(), "Bus 03, Slot 0E, Device ID A273, Vendor ID 5E2D");
}

TEST(DeviceList, LookupOutsideTheListGivesNothing) {
    DeviceList list;
    EXPECT_EQ(list.At(0), nullptr);
    list.Append(SampleRecord());
    EXPECT_NE(list.At(0), nullptr);
    EXPECT_EQ(list.At(1), nullptr);
    EXPECT_FALSE(list.Replace(1, DeviceRecord{}));
    EXPECT_TRUE(list.Replace(0, DeviceRecord{}));
    // Replace at a valid index swaps in the whole record, here one with default ids.
    EXPECT_EQ(list.At(0)->deviceId, 0xFFFFFFFFu);
}

TEST(ChipTypes, RecognitionTablesAgree) {
    EXPECT_EQ(ChipFromTypeCode(0x0620), ChipQ620);
    EXPECT_EQ(ChipFromTypeCode(0x6275), Chip6275);
    EXPECT_FALSE(ChipFromTypeCode(0x6270).has_value());
    EXPECT_EQ(ChipFromSimName("Q620"), ChipQ620);
    EXPECT_EQ(ChipLabel(Chip6275), "PCI6275");
    EXPECT_EQ(ChipLabel(ChipNone), "");
    EXPECT_EQ(ChipInfoFor(ChipQ620)->eepromBytes, 0x104u);
}

TEST(ReferenceBoards, TenBoardsOfTheMakerWithDistinctTypes) {
    const auto boards = ReferenceBoards();
    ASSERT_EQ(boards.size(), 10u);
    uint32_t seenTypes = 0;
    for (const auto& b : boards) {
        EXPECT_EQ(b.vendorId, kQivVendorId);
        EXPECT_GE(b.boardType, 2u);
        EXPECT_LE(b.boardType, 11u);
        // Board types run from 2 to 11, so a 32-bit mask has a bit for each; a bit already set
        // means two boards share a type.
        EXPECT_FALSE(seenTypes & (1u << b.boardType)) << "board type used twice";
        seenTypes |= 1u << b.boardType;
        EXPECT_EQ(FindReferenceBoard(b.deviceId, b.vendorId), &b);
        EXPECT_FALSE(BoardTypeName(b.boardType).empty());
        EXPECT_EQ(ChipOfBoardEntry(b.boardType), b.chipType) << "board type " << b.boardType;
    }
    // Device id 0xA273 alone finds nothing when the vendor id is not the maker's.
    EXPECT_EQ(FindReferenceBoard(0xA273, 0x10B5), nullptr);
    EXPECT_EQ(BoardTypeNames().size(), 13u);
}

}  // namespace
