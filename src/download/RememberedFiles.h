#pragma once
// Where the download view keeps its file history between runs: section
// "Remembered Files" of the program's settings, keys "File00" upward.

#include <map>
#include <string>
#include <vector>

class RememberedFilesStore {
public:
    virtual ~RememberedFilesStore() = default;
    // Every key of the section with its value.
    virtual std::map<std::string, std::string> Load() const = 0;
    // Replaces the whole section.
    virtual void Save(const std::map<std::string, std::string>& values) = 0;
};

// Keeps the section in memory, for runs that must not touch the settings.
class MemoryRememberedFiles final : public RememberedFilesStore {
public:
    std::map<std::string, std::string> Load() const override { return m_values; }
    void Save(const std::map<std::string, std::string>& values) override { m_values = values; }

private:
    std::map<std::string, std::string> m_values;
};

constexpr int kRememberedEntries = 8;

// "File%02X".
std::string RememberedFileKey(int index);
// Whether two history entries name the same file: equal, ignoring case.
bool SameHistoryEntry(const std::string& a, const std::string& b);
// The file combo's entries as the view opens: from the highest key down,
// each value not yet among them; the first is the combo's text. A value
// that only begins another ("app.bin" beside "app.bin.old") is kept.
std::vector<std::string> LoadFileHistory(const RememberedFilesStore& store);
// The entries from the last to the first under File00, File01 and so on,
// up to the first empty entry.
void SaveFileHistory(RememberedFilesStore& store, const std::vector<std::string>& entries);
