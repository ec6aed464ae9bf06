/*
 * Maps the download view's file history to and from a key-value section. Save reverses the list
 * and Load walks the keys downward, so a round trip keeps the order: [a, b, c] saves as File00=c,
 * File01=b, File02=a and loads back as [a, b, c].
 */
#include "download/RememberedFiles.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

std::string RememberedFileKey(int index) {
    char key[16];
    // Two uppercase hex digits, so index 10 gives File0A.
    std::snprintf(key, sizeof key, "File%02X", static_cast<unsigned>(index));
    return key;
}

bool SameHistoryEntry(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

std::vector<std::string> LoadFileHistory(const RememberedFilesStore& store) {
    const auto values = store.Load();
    std::vector<std::string> entries;
    // Missing and empty keys are skipped, and of entries equal apart from case only the
    // highest-keyed copy is kept.
    for (int index = kRememberedEntries - 1; index >= 0; --index) {
        const auto value = values.find(RememberedFileKey(index));
        if (value == values.end() || value->second.empty()) continue;
        const bool known = std::any_of(entries.begin(), entries.end(),
                                       [&](const std::string& e) { return SameHistoryEntry(e, value->second); });
        if (!known) entries.push_back(value->second);
    }
    return entries;
}

void SaveFileHistory(RememberedFilesStore& store, const std::vector<std::string>& entries) {
    // Keys of a longer earlier history are dropped with the rest of the
    // section, so they cannot come back as the newest entry next time.
    std::map<std::string, std::string> values;
    int index = 0;
    // At most kRememberedEntries are saved, taken from the back of the vector.
    for (auto entry = entries.rbegin(); entry != entries.rend() && index < kRememberedEntries; ++entry) {
        // Walking from the back, an empty entry ends the save, so it and everything before it in
        // the vector are dropped.
        if (entry->empty()) break;
        values[RememberedFileKey(index++)] = *entry;
    }
    store.Save(values);
}
