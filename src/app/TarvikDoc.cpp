/*
 * Reads and writes the binary properties file and matches the bus scan against its device entries.
 * The file holds a magic byte and three version bytes, then two option flags, then each hot link,
 * then a 24-byte serial block, then the console font, then device records up to the end. Reading
 * fills the shared DeviceContext and this document as it goes. Writing builds the image with
 * PropertiesBytes and replaces the file whole. Start-up, opening and saving then call
 * MatchProperties, which copies entry settings onto scanned devices and sets the match state.
 */
#include "app/TarvikDoc.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "access/ByteOrder.h"
#include "access/WholeFileIo.h"

namespace {

constexpr uint8_t kMagic = 0x5A;
constexpr uint8_t kVersion[3] = {3, 1, 0};
constexpr size_t kSerialBlockSize = 24;

// Walks the file image; every take is bounds-checked.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> data) : m_data(data) {}
    size_t Remaining() const { return m_data.size() - m_pos; }
    // When fewer than n bytes remain, the position is left unchanged, so a failed read consumes
    // nothing. On success, out points into the caller's span.
    bool Take(size_t n, const uint8_t*& out) {
        if (n > Remaining()) return false;
        out = m_data.data() + m_pos;
        m_pos += n;
        return true;
    }
    bool Byte(uint8_t& out) {
        const uint8_t* p = nullptr;
        if (!Take(1, p)) return false;
        out = *p;
        return true;
    }
    // A text is one length byte followed by that many bytes, so it holds at most 255 characters. A
    // length that runs past the end fails.
    bool Text(std::string& out) {
        uint8_t length = 0;
        const uint8_t* p = nullptr;
        if (!Byte(length) || !Take(length, p)) return false;
        out.assign(reinterpret_cast<const char*>(p), length);
        return true;
    }

private:
    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
};

// The six settings go out in a fixed order as little-endian 32-bit words. stopBits is copied by
// its bytes rather than converted, so DeserializeSerial gets back the same bit pattern.
std::array<uint8_t, kSerialBlockSize> SerializeSerial(const SerialSettings& s) {
    std::array<uint8_t, kSerialBlockSize> out{};
    uint32_t stopBits = 0;
    std::memcpy(&stopBits, &s.stopBits, sizeof stopBits);
    const uint32_t words[] = {s.port, s.baudRate, s.dataBits, s.parity, stopBits, s.flowControl};
    for (size_t i = 0; i < 6; ++i) StoreLe32(out.data() + 4 * i, words[i]);
    return out;
}

SerialSettings DeserializeSerial(const uint8_t* p) {
    SerialSettings s;
    s.port = LoadLe32(p);
    s.baudRate = LoadLe32(p + 4);
    s.dataBits = LoadLe32(p + 8);
    s.parity = LoadLe32(p + 12);
    const uint32_t stopBits = LoadLe32(p + 16);
    std::memcpy(&s.stopBits, &stopBits, sizeof stopBits);
    s.flowControl = LoadLe32(p + 20);
    return s;
}

}  // namespace

// Example: "C:\cfg\Tarvik.qiv" gives "Tarvik.qiv". A path with no separator comes back whole, and
// one ending in a separator gives an empty string.
std::string FileNamePart(const std::string& path) {
    const size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// File faults other than not-regular and too-large map to LoadMissingOrShort, and a failed
// allocation while reading gives LoadOutOfMemory.
int CTarvikDoc::ReadPropertiesFile(const std::string& path) {
    std::vector<uint8_t> data;
    try {
        if (const auto fault = ReadRegularFile(path, kMaxPropertiesBytes, data)) {
            switch (fault->kind) {
                case FileFault::NotRegular: return LoadNotAFile;
                case FileFault::TooLarge: return LoadTooLarge;
                default: return LoadMissingOrShort;
            }
        }
    } catch (const std::bad_alloc&) {
        return LoadOutOfMemory;
    }
    return ReadProperties(data);
}

int CTarvikDoc::ReadProperties(std::span<const uint8_t> data) {
    if (data.empty()) return LoadMissingOrShort;

    Cursor cursor(data);
    const uint8_t* header = nullptr;
    // Fewer than four bytes, a wrong magic byte or any other version triple all report
    // LoadWrongVersion rather than LoadCorrupt.
    if (!cursor.Take(4, header) || header[0] != kMagic) return LoadWrongVersion;
    if (std::memcmp(header + 1, kVersion, sizeof kVersion) != 0) return LoadWrongVersion;

    // Each field is stored into the context or document as soon as it is read, so a later failure
    // leaves the earlier fields already replaced.
    uint8_t flag = 0;
    if (!cursor.Byte(flag)) return LoadCorrupt;
    m_ctx.m_flashWarning = flag != 0;
    if (!cursor.Byte(flag)) return LoadCorrupt;
    m_ctx.m_showProtocolMsgs = flag != 0;

    // The number of hot links is taken from the table's size, not from the file, so the file is
    // read as holding one entry per table slot.
    for (HotLink& link : m_hotLinks) {
        uint8_t enabled = 0;
        if (!cursor.Text(link.title) || !cursor.Text(link.commandLine) || !cursor.Byte(enabled)) return LoadCorrupt;
        link.enabled = enabled != 0;
    }

    const uint8_t* block = nullptr;
    // The check asks for one byte more than the serial block, so a file that ends right after that
    // block is reported corrupt.
    if (cursor.Remaining() < kSerialBlockSize + 1) return LoadCorrupt;
    cursor.Take(kSerialBlockSize, block);
    m_ctx.m_serial = DeserializeSerial(block);

    // A file saved while no device was known ends right after the font.
    if (cursor.Remaining() < ConsoleFont::kStoredSize) return LoadCorrupt;
    cursor.Take(ConsoleFont::kStoredSize, block);
    m_font = ConsoleFont::Deserialize(std::span<const uint8_t, ConsoleFont::kStoredSize>(block, ConsoleFont::kStoredSize));
    m_ctx.Frame().ApplyConsoleSettings();

    // The old list is dropped only after the fixed part has parsed. Records are then read until
    // fewer than kStoredSize bytes remain, and any shorter remnant is ignored; for example, 2.5
    // records' worth gives two entries.
    m_ctx.m_propList.Clear();
    while (cursor.Remaining() >= DeviceRecord::kStoredSize) {
        cursor.Take(DeviceRecord::kStoredSize, block);
        m_ctx.m_propList.Append(
            DeviceRecord::Deserialize(std::span<const uint8_t, DeviceRecord::kStoredSize>(block, DeviceRecord::kStoredSize)));
    }
    m_modified = false;
    return LoadOk;
}

std::optional<std::vector<uint8_t>> CTarvikDoc::PropertiesBytes() const {
    // A text the format cannot hold would shift every later field.
    if (!HotLinksStorable(m_hotLinks)) return std::nullopt;

    // The image starts with the four header bytes and the two flags, each stored as 0 or 1.
    std::vector<uint8_t> out{kMagic, kVersion[0], kVersion[1], kVersion[2],
                             static_cast<uint8_t>(m_ctx.m_flashWarning), static_cast<uint8_t>(m_ctx.m_showProtocolMsgs)};
    for (const HotLink& link : m_hotLinks) {
        // Each length is narrowed to one byte; the HotLinksStorable check above refuses any text
        // too long for it.
        out.push_back(static_cast<uint8_t>(link.title.size()));
        out.insert(out.end(), link.title.begin(), link.title.end());
        out.push_back(static_cast<uint8_t>(link.commandLine.size()));
        out.insert(out.end(), link.commandLine.begin(), link.commandLine.end());
        out.push_back(static_cast<uint8_t>(link.enabled));
    }
    const auto serial = SerializeSerial(m_ctx.m_serial);
    out.insert(out.end(), serial.begin(), serial.end());
    const auto font = m_font.Serialize();
    out.insert(out.end(), font.begin(), font.end());
    // The entries follow the font in list order with no count, so the reader finds them by reading
    // to the end.
    for (const DeviceRecord& record : m_ctx.m_propList) {
        const auto bytes = record.Serialize();
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

std::optional<std::string> CTarvikDoc::WriteFile(const std::string& path) {
    // Making the same check as PropertiesBytes here gives the caller a reason and means the
    // dereference below has a value.
    if (!HotLinksStorable(m_hotLinks)) return "a hot link's title or command is too long to store";
    // A property list with no entries first takes a copy of every scanned device, so the saved
    // file covers the current bus. This also changes the list in memory.
    if (m_ctx.m_propList.Empty())
        for (const DeviceRecord& scanned : m_ctx.m_scanList) m_ctx.m_propList.Append(scanned);
    return ReplaceFileWhole(path, *PropertiesBytes());
}

int CTarvikDoc::OpenAtStartup(const std::string& path) {
    // The status is kept whatever it is, and matching runs even after a failed load. Matching can
    // then replace the status with LoadDevicesWithoutEntry, which also yields 0.
    m_ctx.m_loadStatus = ReadPropertiesFile(path);
    MatchProperties();
    if (m_ctx.m_loadStatus != LoadOk) return 0;
    m_ctx.m_propPath = path;
    m_modified = false;
    return 1;
}

void CTarvikDoc::OpenFile(const std::string& path) {
    // On failure the new path is not adopted and matching is not rerun.
    if (ReadPropertiesFile(path) != LoadOk) {
        // Put back the settings of the current file; a bad file may have
        // replaced some of them before it was found bad.
        if (!m_ctx.m_propPath.empty()) ReadPropertiesFile(m_ctx.m_propPath);
        return;
    }
    m_ctx.m_propPath = path;
    m_modified = false;
    MatchProperties();
}

bool CTarvikDoc::WriteOrReport(const std::string& path) {
    const auto fault = WriteFile(path);
    if (!fault) return true;
    m_ctx.Ask().Message("ERROR: Unable to write the properties file " + path + ".\n\n" + *fault);
    return false;
}

// Returns true whenever a path exists, even when the write failed, and matching runs in both
// cases.
bool CTarvikDoc::Save() {
    if (m_ctx.m_propPath.empty()) return false;
    // A failed write keeps the settings marked modified so they are not lost.
    if (WriteOrReport(m_ctx.m_propPath)) m_modified = false;
    MatchProperties();
    return true;
}

void CTarvikDoc::SaveAs(const std::string& path) {
    // A failed write leaves both the path and the modified mark unchanged.
    if (!WriteOrReport(path)) return;
    m_modified = false;
    m_ctx.m_propPath = path;
    MatchProperties();
}

// Unmodified settings close without a question. Cancel keeps the program open, No closes without
// saving, and Yes saves.
bool CTarvikDoc::SaveModified(const std::function<std::optional<std::string>()>& chooseSavePath) {
    if (!m_modified) return true;
    const std::string question =
        m_ctx.m_propPath.empty()
            ? "Tarvik settings have been modified.\n\nDo you want to save them before quitting?"
            : "Tarvik settings have been modified.\n\nDo you want to save them to " + m_ctx.m_propPath + "?";
    switch (m_ctx.Ask().Ask(question, PromptButtons::YesNoCancel, PromptIcon::Question)) {
        case PromptAnswer::Cancel: return false;
        case PromptAnswer::No: return true;
        default: break;
    }
    // Save returns false only when there is no path yet, and then the Save As chooser runs.
    if (!Save()) {
        if (auto path = chooseSavePath()) SaveAs(*path);
        else m_modified = false;  // a cancelled Save As still lets the program close
    }
    // A write that failed has been reported and leaves the settings modified:
    // stay open rather than lose them.
    return !m_modified;
}

// With an empty property list nothing is matched. The match state becomes 1 when the bus had no
// PCI devices and 2 otherwise; in the second case the document is marked modified so that closing
// offers a save.
void CTarvikDoc::MatchProperties() {
    if (m_ctx.m_propList.Empty()) {
        if (m_ctx.m_noPciDevices) {
            m_ctx.m_matchState = 1;
        } else {
            m_ctx.m_matchState = 2;
            m_modified = true;
        }
        return;
    }

    // Earlier marks are cleared so that a device whose entry is gone loses its mark.
    for (DeviceRecord& scanned : m_ctx.m_scanList) scanned.status &= ~StatusHasPropertyEntry;
    if (m_ctx.HasFrame()) m_ctx.Frame().ShowPropertiesPath(m_ctx.m_propPath);

    uint8_t matched = 0;  // counted in 8 bits, as the list positions are
    // Each scanned device takes its settings from the first entry with the same device and vendor
    // IDs.
    for (DeviceRecord& scanned : m_ctx.m_scanList) {
        for (const DeviceRecord& entry : m_ctx.m_propList) {
            if (entry.deviceId == scanned.deviceId && entry.vendorId == scanned.vendorId) {
                ++matched;
                scanned.status |= StatusHasPropertyEntry;
                scanned.MergeSettingsFrom(entry);
                break;
            }
        }
    }

    // Example: three scanned devices with entries for two gives 2 against 3, so the status becomes
    // LoadDevicesWithoutEntry and the state 0. With all three matched the state is -1. With no PCI
    // devices the state is 1 either way.
    if (matched != static_cast<uint8_t>(m_ctx.m_scanList.Count())) {
        m_ctx.m_loadStatus = LoadDevicesWithoutEntry;
        m_ctx.m_matchState = m_ctx.m_noPciDevices ? 1 : 0;
    } else {
        m_ctx.m_matchState = m_ctx.m_noPciDevices ? 1 : -1;
    }
}

// Only the statuses a file read returns get a note. LoadOk, LoadDevicesWithoutEntry and unknown
// values give an empty string, and the note always names kDefaultPropertiesFile.
std::string CTarvikDoc::LoadNote(int loadStatus) {
    const char* ending = nullptr;
    switch (loadStatus) {
        case LoadOutOfMemory:
        case LoadMissingOrShort: ending = ".\n\nDefault configuration information will be used.\n"; break;
        case LoadWrongVersion:
            ending = ".\n\nFile version is incorrect.  Default configuration information will be used.\n";
            break;
        case LoadCorrupt:
            ending = ".\n\nFile is invalid or corrupt.  Default configuration information will be used.\n";
            break;
        case LoadNotAFile:
            ending = ".\n\nIt is not a regular file.  Default configuration information will be used.\n";
            break;
        case LoadTooLarge:
            ending = ".\n\nIt is larger than any properties file.  Default configuration information will be used.\n";
            break;
        default: return {};
    }
    return std::string("Note: Unable to open the properties file \"") + kDefaultPropertiesFile + "\"" + ending;
}
