/*
 * Converts device records between the in-memory form and a 72-byte little-endian stored form, and
 * keeps list records addressable by index. The fixed 16-character text fields are written with
 * room for a terminating NUL. When read, they are bounded by their array size, so text loaded from
 * a file without a NUL still comes out whole. Index-based list operations check bounds and report
 * a miss with false or nullptr.
 */
#include "access/DeviceRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "access/ByteOrder.h"

namespace {

std::string TextOf(const std::array<char, 16>& text) {
    // strnlen stops at the array end, so a 16-byte text with no NUL gives 16 characters rather
    // than reading past the array.
    return std::string(text.data(), strnlen(text.data(), text.size()));
}

void SetText(std::array<char, 16>& text, std::string_view value) {
    text.fill('\0');
    // At most 15 characters are copied after zero-filling, so the last byte is always NUL;
    // "ABCDEFGHIJKLMNOPQ" (17 characters) becomes "ABCDEFGHIJKLMNO".
    std::copy_n(value.data(), std::min(value.size(), text.size() - 1), text.data());
}

}  // namespace

std::string QivLocation::SerialText() const { return TextOf(serialText); }
void QivLocation::SetSerialText(std::string_view text) { SetText(serialText, text); }

void DeviceRecord::ResetToDefaults() {
    // Description and status are saved before the whole record is reassigned, because the
    // reassignment would reset them with everything else.
    std::string keepDescription = std::move(description);
    uint32_t keepStatus = status;
    *this = DeviceRecord{};
    description = std::move(keepDescription);
    status = keepStatus;
}

void DeviceRecord::MergeSettingsFrom(const DeviceRecord& entry) {
    deviceId = entry.deviceId;
    vendorId = entry.vendorId;
    eepromType = entry.eepromType;
    flashType = entry.flashType;
    flashBase = entry.flashBase;
    flashAccess = entry.flashAccess;
    reservedSize = entry.reservedSize;
    hasLocalCpu = entry.hasLocalCpu;
    bigEndianCpu = entry.bigEndianCpu;
    ramImageFormat = entry.ramImageFormat;
    romImageFormat = entry.romImageFormat;
    boardType = entry.boardType;
}

QivLocation DeviceRecord::Location() const {
    return QivLocation{deviceId, vendorId, busNumber, slotNumber, serialText};
}

void DeviceRecord::SetLocation(const QivLocation& location) {
    deviceId = location.deviceId;
    vendorId = location.vendorId;
    busNumber = location.busNumber;
    slotNumber = location.slotNumber;
    serialText = location.serialText;
}

std::string DeviceRecord::SerialText() const { return TextOf(serialText); }

std::array<uint8_t, DeviceRecord::kStoredSize> DeviceRecord::Serialize() const {
    // Layout: four 32-bit location words at 0 to 15, then 16 raw text bytes at 16 to 31. Next come
    // 32-bit settings at 32 to 63, the two 16-bit image formats at 64 and 66, and the board type
    // at 68. That fills exactly kStoredSize bytes.
    std::array<uint8_t, kStoredSize> out{};
    uint8_t* p = out.data();
    StoreLe32(p + 0, deviceId);
    StoreLe32(p + 4, vendorId);
    StoreLe32(p + 8, busNumber);
    StoreLe32(p + 12, slotNumber);
    // All 16 text bytes are copied, including the NULs after the text, so equal records give
    // identical bytes.
    std::memcpy(p + 16, serialText.data(), serialText.size());
    StoreLe32(p + 32, chipType);
    StoreLe32(p + 36, eepromType);
    StoreLe32(p + 40, flashType);
    StoreLe32(p + 44, flashBase);
    StoreLe32(p + 48, flashAccess);
    StoreLe32(p + 52, reservedSize);
    StoreLe32(p + 56, hasLocalCpu);
    StoreLe32(p + 60, bigEndianCpu);
    StoreLe16(p + 64, ramImageFormat);
    StoreLe16(p + 66, romImageFormat);
    StoreLe32(p + 68, boardType);
    return out;
}

DeviceRecord DeviceRecord::Deserialize(std::span<const uint8_t, kStoredSize> bytes) {
    const uint8_t* p = bytes.data();
    // r starts from the defaults, so the unstored description comes back empty and status comes
    // back 0.
    DeviceRecord r;
    r.deviceId = LoadLe32(p + 0);
    r.vendorId = LoadLe32(p + 4);
    r.busNumber = LoadLe32(p + 8);
    r.slotNumber = LoadLe32(p + 12);
    // The text is taken verbatim and may lack a NUL; SerialText() bounds it when it is read.
    std::memcpy(r.serialText.data(), p + 16, r.serialText.size());
    r.chipType = LoadLe32(p + 32);
    r.eepromType = LoadLe32(p + 36);
    r.flashType = LoadLe32(p + 40);
    r.flashBase = LoadLe32(p + 44);
    r.flashAccess = LoadLe32(p + 48);
    r.reservedSize = LoadLe32(p + 52);
    r.hasLocalCpu = LoadLe32(p + 56);
    r.bigEndianCpu = LoadLe32(p + 60);
    r.ramImageFormat = LoadLe16(p + 64);
    r.romImageFormat = LoadLe16(p + 66);
    r.boardType = LoadLe32(p + 68);
    return r;
}

std::string DeviceRecord::FormatDescription() const {
    char text[80];
    // Widths are minimums, so a default 0xFFFFFFFF field prints as FFFFFFFF. Even with all four
    // fields at eight digits the text is 67 characters, which fits the 80-byte buffer.
    std::snprintf(text, sizeof text, "Bus %02X, Slot %02X, Device ID %04X, Vendor ID %04X", busNumber, slotNumber,
                  deviceId, vendorId);
    return text;
}

bool DeviceList::Replace(size_t index, const DeviceRecord& record) {
    // An index past the end leaves the list unchanged and returns false.
    if (index >= m_records.size()) return false;
    m_records[index] = record;
    return true;
}

const DeviceRecord* DeviceList::At(size_t index) const {
    return index < m_records.size() ? &m_records[index] : nullptr;
}

DeviceRecord* DeviceList::At(size_t index) { return index < m_records.size() ? &m_records[index] : nullptr; }

bool DeviceList::RemoveAt(size_t index) {
    if (index >= m_records.size()) return false;
    // Later records shift down one place, so any index held past this one now refers to the next
    // record.
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}
