/*
 * Builds the hot-links dialog's checks and texts: the first entry too long to store, its refusal,
 * the failed-run message and where Browse starts.
 */
#include "app/HotLinkEditing.h"

// The limit is in bytes, and a text of exactly kMaxHotLinkText bytes still fits.
std::optional<size_t> FirstUnstorableEntry(const HotLinkTable& table) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].title.size() > kMaxHotLinkText || table[i].commandLine.size() > kMaxHotLinkText) return i;
    return std::nullopt;
}

std::string TooLongText(size_t entry) {
    return "The name or the executable file of item " + std::to_string(entry + 1) + " is longer than " +
           std::to_string(kMaxHotLinkText) + " bytes.\nThe properties file cannot hold it; please shorten it.";
}

std::string CantRunText(const HotLink& link) { return "Can't run " + link.title + " (" + link.commandLine + ")"; }

// "/usr/bin/tool" gives "/usr/bin", "/tool" keeps the root "/", and a bare "tool" gives empty.
std::string BrowseDirectory(const std::string& fileText) {
    const size_t slash = fileText.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : fileText.substr(0, slash);
}
