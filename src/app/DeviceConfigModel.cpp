/*
 * Maps DeviceRecord values in the property list to the page's list positions and back, and keeps
 * m_entries, the display texts, parallel with m_ctx.m_propList by position. An entry from Add is
 * only text until StoreSelected appends a record parsed from that text. SelectEntry, Add and Leave
 * each store the selected entry first, so edits are never dropped by a switch. A successful store
 * re-matches properties to the scanned devices and reopens the current PCI device when its IDs
 * match.
 */
#include "app/DeviceConfigModel.h"

#include <array>

#include "access/DeviceScan.h"
#include "access/HexFormat.h"
#include "access/ParseHex.h"
#include "access/ReferenceBoards.h"

namespace {

// Texts here and stored values in kEepromByEntry correspond by position: EntryOf turns a value
// into a position, ValueAt the reverse.
constexpr std::array<std::string_view, 7> kEepromEntries{"(None)",  "NM93CS46", "NM93CS56", "NM93CS66",
                                                         "X24012", "X24022",   "X24162"};
constexpr std::array<uint32_t, 7> kEepromByEntry{EepromNone,   EepromNM93CS46, EepromNM93CS56, EepromNM93CS66,
                                                 EepromX24012, EepromX24022,   EepromX24162};
constexpr std::array<std::string_view, 6> kFlashEntries{"(None)",         "(Unsupported)",    "AMD AM29F040",
                                                        "AMD AM29LV040B", "Atmel AT49LV040", "MBM29LV160"};
constexpr std::array<std::string_view, 3> kFlashAccessEntries{"(None)", "IOP (Uses Protocol)", "Host (PCI Direct)"};
// The lists name Binary before COFF; the stored values keep their own order.
constexpr std::array<std::string_view, 5> kImageEntries{"(None)", "Binary", "COFF", "ELF", "S-Record"};
constexpr std::array<uint16_t, 5> kImageByEntry{ImageNone, ImageBinary, ImageCoff, ImageElf, ImageSrec};
// Board entries past this are shown but stored as 0.
constexpr int kLastStoredBoardEntry = 11;

template <typename Table, typename Value>
int EntryOf(const Table& table, Value value) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == value) return static_cast<int>(i);
    return 0;
}

template <typename Table>
auto ValueAt(const Table& table, int entry) {
    // An out-of-range entry yields the first value, the "(None)" one.
    return table[entry >= 0 && static_cast<size_t>(entry) < table.size() ? static_cast<size_t>(entry) : 0];
}

// FLASH type and access are stored as their list position itself; a stored value of count or more
// shows entry 0.
int EntryBelow(uint32_t value, size_t count) { return value < count ? static_cast<int>(value) : 0; }

// StoreSelected reads this text back, taking the vendor from its first four characters and the
// device from its last four.
std::string EntryText(uint32_t vendorId, uint32_t deviceId) {
    return Hex(vendorId, 4) + " " + Hex(deviceId, 4);
}

bool SameIds(const DeviceRecord& a, const DeviceRecord& b) {
    return a.vendorId == b.vendorId && a.deviceId == b.deviceId;
}

}  // namespace

std::span<const std::string_view> EepromEntries() { return kEepromEntries; }
std::span<const std::string_view> FlashEntries() { return kFlashEntries; }
std::span<const std::string_view> FlashAccessEntries() { return kFlashAccessEntries; }
std::span<const std::string_view> ImageFormatEntries() { return kImageEntries; }

DeviceConfigFields FieldsFromRecord(const DeviceRecord& record) {
    DeviceConfigFields f;
    // Board types 1 to 11 show as the same entry; 0 and anything above 11 show entry 0.
    f.boardEntry = record.boardType >= 1 && record.boardType <= kLastStoredBoardEntry ? static_cast<int>(record.boardType) : 0;
    f.flashBase = Hex(record.flashBase, 8);
    f.hasLocalCpu = record.hasLocalCpu != 0;
    f.bigEndianCpu = record.bigEndianCpu != 0;
    f.eepromEntry = EntryOf(kEepromByEntry, record.eepromType);
    f.flashEntry = EntryBelow(record.flashType, kFlashEntries.size());
    f.flashAccessEntry = EntryBelow(record.flashAccess, kFlashAccessEntries.size());
    f.ramFormatEntry = EntryOf(kImageByEntry, record.ramImageFormat);
    f.romFormatEntry = EntryOf(kImageByEntry, record.romImageFormat);
    return f;
}

bool StoreFields(DeviceConfigFields& fields, DeviceRecord& record, Prompter& prompter) {
    const auto flashBase = ReadHexField(fields.flashBase);
    // A non-hex base is an error only while a FLASH device is chosen.
    if (!flashBase && fields.flashEntry != FlashNone) {
        prompter.Message("ERROR: Flash base address is not valid Hex value.");
        return false;
    }
    // The field is rewritten so the page shows the same FFFFFFFF the record gets.
    if (!flashBase) fields.flashBase = Hex(0xFFFFFFFF, 8);
    record.flashBase = flashBase.value_or(0xFFFFFFFF);

    const int board = fields.boardEntry >= 0 && fields.boardEntry < static_cast<int>(BoardTypeNames().size())
                          ? fields.boardEntry
                          : 0;
    // An entry above 11 is stored as 0, yet the chip type below is still taken from the entry
    // itself.
    record.boardType = board <= kLastStoredBoardEntry ? static_cast<uint32_t>(board) : 0;
    record.chipType = ChipOfBoardEntry(static_cast<uint32_t>(board));
    record.hasLocalCpu = fields.hasLocalCpu ? 1 : 0;
    record.bigEndianCpu = fields.bigEndianCpu ? 1 : 0;
    record.eepromType = ValueAt(kEepromByEntry, fields.eepromEntry);
    record.flashType = static_cast<uint32_t>(EntryBelow(static_cast<uint32_t>(fields.flashEntry), kFlashEntries.size()));
    record.flashAccess =
        static_cast<uint32_t>(EntryBelow(static_cast<uint32_t>(fields.flashAccessEntry), kFlashAccessEntries.size()));
    record.ramImageFormat = ValueAt(kImageByEntry, fields.ramFormatEntry);
    record.romImageFormat = ValueAt(kImageByEntry, fields.romFormatEntry);
    return true;
}

// Device text comes first here, vendor second; both unreadable gives the combined message.
std::optional<std::string> AddDeviceProblem(const std::string& deviceText, const std::string& vendorText) {
    const bool deviceOk = ReadHexField(deviceText).has_value();
    const bool vendorOk = ReadHexField(vendorText).has_value();
    if (!deviceOk && !vendorOk) return "You have entered non-hex values in both IDs,\nPlease enter the correct number again!";
    if (!deviceOk || !vendorOk) return std::string(kNonHexMessage);
    return std::nullopt;
}

void CDevConfigModel::Open() {
    m_entries.clear();
    m_selected = -1;
    DeviceList& props = m_ctx.m_propList;
    // Only an empty property list is seeded; a scanned record is skipped when the one just before
    // it has the same IDs, so duplicates that are not adjacent are both kept.
    if (props.Empty()) {
        // With neither list, m_selected stays -1: a blank page.
        if (m_ctx.m_scanList.Empty()) return;
        const DeviceRecord* previous = nullptr;
        for (const DeviceRecord& scanned : m_ctx.m_scanList) {
            if (!previous || !SameIds(scanned, *previous)) props.Append(scanned);
            previous = &scanned;
        }
    }
    for (const DeviceRecord& record : props) {
        // With several matching records the last one ends selected.
        if (SameIds(record, m_ctx.m_device)) m_selected = static_cast<int>(m_entries.size());
        m_entries.push_back(EntryText(record.vendorId, record.deviceId));
    }
    // No record matches the current device: the first entry is selected.
    if (m_selected < 0) m_selected = 0;
}

DeviceConfigFields CDevConfigModel::Shown() const {
    const DeviceRecord* record = m_selected >= 0 ? m_ctx.m_propList.At(static_cast<size_t>(m_selected)) : nullptr;
    // An entry added but not yet stored shows a record with default values.
    return FieldsFromRecord(record ? *record : DeviceRecord{});
}

bool CDevConfigModel::SelectEntry(int index, DeviceConfigFields& shown) {
    // The same or an out-of-range index stores nothing; it is true only when the index is the
    // current selection.
    if (index == m_selected || index < 0 || static_cast<size_t>(index) >= m_entries.size()) return index == m_selected;
    // Edits of the entry being left are kept, not dropped with the switch.
    if (!StoreSelected(shown)) return false;
    Touch();
    m_selected = index;
    return true;
}

// Searches the property list, whose positions are those of m_entries for every stored entry.
int CDevConfigModel::FindEntry(uint32_t vendorId, uint32_t deviceId) const {
    int index = 0;
    for (const DeviceRecord& record : m_ctx.m_propList) {
        if (record.vendorId == vendorId && record.deviceId == deviceId) return index;
        ++index;
    }
    return -1;
}

bool CDevConfigModel::Add(const std::string& vendorText, const std::string& deviceText, DeviceConfigFields& shown) {
    Prompter& ask = m_ctx.Ask();
    const auto vendorId = ReadHexField(vendorText);
    if (!vendorId) {
        ask.Message("Invalid Vendor ID!");
        return false;
    }
    const auto deviceId = ReadHexField(deviceText);
    if (!deviceId) {
        ask.Message("Invalid Device ID!");
        return false;
    }
    // Stored before the duplicate check, so the entry being left keeps its edits even when the IDs
    // already exist.
    if (!StoreSelected(shown)) return false;
    if (const int existing = FindEntry(*vendorId, *deviceId); existing >= 0) {
        ask.Message("Vendor ID and Device ID already exists in property list!");
        // An existing entry is selected and the call still succeeds after the message.
        m_selected = existing;
        return true;
    }
    // The entry reads back as the IDs typed, whatever their length.
    m_entries.push_back(EntryText(*vendorId, *deviceId));
    m_selected = static_cast<int>(m_entries.size()) - 1;
    Touch();
    return true;
}

bool CDevConfigModel::Remove() {
    Prompter& ask = m_ctx.Ask();
    // The last remaining entry cannot be removed.
    if (m_entries.size() == 1) {
        ask.Message("Can not delete all devices.");
        return false;
    }
    // Marked changed even when the removal below fails.
    Touch();
    // An entry added but not stored has no record and cannot be removed here.
    if (m_selected < 0 || !m_ctx.m_propList.At(static_cast<size_t>(m_selected))) {
        ask.Message("ERROR: Unable to remove the device from the list.");
        return false;
    }
    m_ctx.m_propList.RemoveAt(static_cast<size_t>(m_selected));
    m_entries.erase(m_entries.begin() + m_selected);
    // The selection returns to the first entry after any removal.
    m_selected = 0;
    return true;
}

bool CDevConfigModel::StoreSelected(DeviceConfigFields& shown) {
    // A blank page (no property entries and no scanned devices) has nothing to store.
    if (m_selected < 0) return true;
    const size_t position = static_cast<size_t>(m_selected);
    const std::string& text = m_entries[position];
    // Leading spaces are dropped before the IDs are cut out of the text.
    const size_t start = text.find_first_not_of(' ');
    const std::string trimmed = start == std::string::npos ? std::string() : text.substr(start);
    DeviceList& props = m_ctx.m_propList;
    // An added entry gets its record now: "10B5 9054" gives vendor 10B5 and device 9054, and a
    // part that does not read becomes FFFFFFFF. Append puts it at the end, which is this position
    // only when every earlier entry already has a record.
    if (!props.At(position)) {
        DeviceRecord added;
        added.vendorId = ReadHexField(trimmed.substr(0, 4)).value_or(0xFFFFFFFF);
        added.deviceId = ReadHexField(trimmed.size() >= 4 ? trimmed.substr(trimmed.size() - 4) : trimmed).value_or(0xFFFFFFFF);
        props.Append(added);
    }
    // The append failed or landed at another position.
    if (!props.At(position)) {
        m_ctx.Ask().Message("ERROR: Unable to save device information.");
        Touch();
        return false;
    }

    // A copy is edited, so a StoreFields failure leaves the list unchanged.
    DeviceRecord record = *props.At(position);
    if (!StoreFields(shown, record, m_ctx.Ask())) return false;
    props.Replace(position, record);
    if (!m_ctx.m_noPciDevices) m_doc.MatchProperties();
    // The open PCI device takes its new settings at once.
    if (m_ctx.m_mode == ModePci && SameIds(record, m_ctx.m_device)) OpenDevice(m_ctx, m_ctx.m_selIndex);
    return true;
}

bool CDevConfigModel::Leave(DeviceConfigFields& shown) {
    if (!StoreSelected(shown)) return false;
    // The settings are applied only after the store succeeded.
    m_ctx.Frame().ApplyConsoleSettings();
    return true;
}
