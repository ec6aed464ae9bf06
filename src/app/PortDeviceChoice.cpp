#include "app/PortDeviceChoice.h"

#include <algorithm>
#include <string_view>

namespace {

bool IsEntry(int portEntry) { return portEntry >= 0 && static_cast<size_t>(portEntry) < kPortEntries.size(); }

// List entry 0 is COM 1, so the COM number is the entry index plus one.
uint32_t ComNumberOf(size_t portEntry) { return static_cast<uint32_t>(portEntry) + 1; }

std::string Trimmed(const std::string& text) {
    constexpr const char* kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    // find_last_not_of cannot return npos here, because a non-blank character was found.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

constexpr std::string_view kPtyDirectory = "/dev/pts/";

}  // namespace

std::string PortDeviceChoice::Current(uint32_t comNumber) const {
    return m_standIn.empty() ? m_names.DevicePath(comNumber) : m_standIn;
}

std::string PortDeviceChoice::Shown(int portEntry) const {
    if (!IsEntry(portEntry)) return {};
    const auto entry = static_cast<size_t>(portEntry);
    return m_typed[entry] ? *m_typed[entry] : Current(ComNumberOf(entry));
}

std::string PortDeviceChoice::EntryText(int portEntry) const {
    if (!IsEntry(portEntry)) return {};
    return PortText(ComNumberOf(static_cast<size_t>(portEntry)), Trimmed(Shown(portEntry)));
}

std::vector<std::string> PortDeviceChoice::Offers(const std::vector<std::string>& found) const {
    std::vector<std::string> offers;
    const bool standInIsPty = m_standIn.starts_with(kPtyDirectory);
    const auto offer = [&](std::string path) {
        if (standInIsPty && path == m_standIn) return;
        if (!path.empty() && std::find(offers.begin(), offers.end(), path) == offers.end())
            offers.push_back(std::move(path));
    };
    for (size_t entry = 0; entry < kPortEntries.size(); ++entry) offer(Trimmed(Shown(static_cast<int>(entry))));
    for (const std::string& path : found) offer(path);
    return offers;
}

void PortDeviceChoice::Edit(int portEntry, std::string text) {
    if (IsEntry(portEntry)) m_typed[static_cast<size_t>(portEntry)] = std::move(text);
}

std::vector<PortDeviceChange> PortDeviceChoice::Changes() const {
    std::vector<PortDeviceChange> changes;
    for (size_t entry = 0; entry < m_typed.size(); ++entry) {
        if (!m_typed[entry]) continue;
        const uint32_t com = ComNumberOf(entry);
        std::string path = Trimmed(*m_typed[entry]);
        // Typing the default device counts as clearing the override, so an empty path is stored
        // for it.
        if (path == DefaultPortDevice(com)) path.clear();
        const std::string device = path.empty() ? DefaultPortDevice(com) : path;
        // Only a COM number whose resulting device differs from the one it opens now gives a
        // change; retyping the current device gives none.
        if (device != Current(com)) changes.push_back({com, std::move(path)});
    }
    return changes;
}
