#pragma once
// The program's one document: the settings that survive between runs (the
// property list, hot links, option flags, serial settings and console font),
// their binary properties file, and matching the bus scan against them.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "access/DeviceContext.h"
#include "app/ConsoleFont.h"
#include "app/HotLinks.h"

// Outcome of reading a properties file.
enum LoadStatus : int {
    LoadOk = 0,
    LoadOutOfMemory = 1,
    LoadMissingOrShort = 2,
    LoadWrongVersion = 3,
    LoadCorrupt = 4,
    LoadDevicesWithoutEntry = 5,  // set by matching, not by the reader
    LoadNotAFile = 6,             // a FIFO, a device or a directory
    LoadTooLarge = 7,             // larger than kMaxPropertiesBytes
};

// Far more than a file with every device the format can list.
constexpr size_t kMaxPropertiesBytes = 1u << 20;

constexpr const char* kDefaultPropertiesFile = "Tarvik.qiv";

// The file-name part of a path: the text after the last '/', '\\' or ':'.
std::string FileNamePart(const std::string& path);

class CTarvikDoc {
public:
    explicit CTarvikDoc(DeviceContext& ctx) : m_ctx(ctx) {}

    HotLinkTable& HotLinks() { return m_hotLinks; }
    ConsoleFont& Font() { return m_font; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }

    int ReadPropertiesFile(const std::string& path);
    // The same from the file's bytes.
    int ReadProperties(std::span<const uint8_t> data);
    // The file's bytes for the current settings and property list; nothing
    // when a hot link's text is too long for its length byte.
    std::optional<std::vector<uint8_t>> PropertiesBytes() const;
    // 1 when written whole. The file is written beside the target and renamed
    // over it, so a failure leaves any previous file as it was; a link is
    // followed and anything but a regular file is refused.
    int WritePropertiesFile(const std::string& path) { return !WriteFile(path); }

    // Start-up: read `path`, match it with the scan; 1 and remember the path
    // when it loaded and covers every scanned device.
    int OpenAtStartup(const std::string& path);
    // File menu. The callers show the file dialogs.
    void OpenFile(const std::string& path);
    // Saves to m_propPath; false when there is none (the caller runs Save As).
    bool Save();
    void SaveAs(const std::string& path);

    // Closing: asks whether to save modified settings. `chooseSavePath` runs
    // the Save As dialog and returns nothing when it is cancelled. True when
    // the program may close.
    bool SaveModified(const std::function<std::optional<std::string>()>& chooseSavePath);

    // Matches the scanned list against the property list.
    void MatchProperties();

    // "Note: Unable to open the properties file ..." for a load status, or
    // empty when the status needs no note.
    static std::string LoadNote(int loadStatus);

private:
    // The reason when the file could not be written.
    std::optional<std::string> WriteFile(const std::string& path);
    bool WriteOrReport(const std::string& path);

    DeviceContext& m_ctx;
    HotLinkTable m_hotLinks = DefaultHotLinks();
    ConsoleFont m_font;
    bool m_modified = false;
};
