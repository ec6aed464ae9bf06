#pragma once
// One board known to the program, found on the bus or listed in the
// properties file, and the ordered lists that hold such records.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "access/ChipTypes.h"

// The identifying head of a record: what the device library searches by
// and fills in when it finds a device (the first 32 stored bytes).
struct QivLocation {
    uint32_t deviceId = 0xFFFFFFFF;
    uint32_t vendorId = 0xFFFFFFFF;
    uint32_t busNumber = 0xFFFFFFFF;
    uint32_t slotNumber = 0xFFFFFFFF;
    std::array<char, 16> serialText{};  // NUL-terminated name text

    std::string SerialText() const;
    void SetSerialText(std::string_view text);  // truncated to 15 characters
};

enum DeviceStatus : uint32_t {
    StatusHasPropertyEntry = 1u << 0,
    StatusNotReferenceBoard = 1u << 1,
};

struct DeviceRecord {
    static constexpr size_t kStoredSize = 72;

    uint32_t deviceId = 0xFFFFFFFF;
    uint32_t vendorId = 0xFFFFFFFF;
    uint32_t busNumber = 0xFFFFFFFF;
    uint32_t slotNumber = 0xFFFFFFFF;
    std::array<char, 16> serialText{};
    uint32_t chipType = ChipNone;
    uint32_t eepromType = EepromNone;
    uint32_t flashType = FlashUnsupported;
    uint32_t flashBase = 0xFFFFFFFF;
    uint32_t flashAccess = FlashAccessNone;
    uint32_t reservedSize = 0x80000;
    uint32_t hasLocalCpu = 0;
    uint32_t bigEndianCpu = 1;
    uint16_t ramImageFormat = ImageNone;
    uint16_t romImageFormat = ImageNone;
    uint32_t boardType = 1;
    std::string description;  // not stored in the file
    uint32_t status = 0;      // DeviceStatus flags, not stored in the file

    // Sets every stored field to its default; description and status stay.
    void ResetToDefaults();
    // Copies deviceId, vendorId and eepromType..boardType from `entry`;
    // bus, slot, serial text, chip type, description and status stay.
    void MergeSettingsFrom(const DeviceRecord& entry);

    QivLocation Location() const;
    void SetLocation(const QivLocation& location);
    std::string SerialText() const;

    // The 72-byte little-endian stored form.
    std::array<uint8_t, kStoredSize> Serialize() const;
    static DeviceRecord Deserialize(std::span<const uint8_t, kStoredSize> bytes);

    // "Bus %02X, Slot %02X, Device ID %04X, Vendor ID %04X"
    std::string FormatDescription() const;

    bool operator==(const DeviceRecord&) const = default;
};

class DeviceList {
public:
    void Append(const DeviceRecord& record) { m_records.push_back(record); }
    bool Replace(size_t index, const DeviceRecord& record);
    const DeviceRecord* At(size_t index) const;
    DeviceRecord* At(size_t index);
    bool RemoveAt(size_t index);
    void Clear() { m_records.clear(); }
    size_t Count() const { return m_records.size(); }
    bool Empty() const { return m_records.empty(); }

    auto begin() { return m_records.begin(); }
    auto end() { return m_records.end(); }
    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }

private:
    std::vector<DeviceRecord> m_records;
};
