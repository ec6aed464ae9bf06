/*
 * Supplies the default hot-link table, checks whether a table fits the properties file, and turns
 * the enabled entries into menu items. It also splits a command line into words by a shell's
 * quoting rules, so a command can be started without a shell.
 */
#include "app/HotLinks.h"

#include <string_view>

HotLinkTable DefaultHotLinks() {
    HotLinkTable table{{
        {"Terminal", "x-terminal-emulator", true},
        {"PCI Device List", "x-terminal-emulator -e sh -c 'lspci -d 5e2d: -vv; read _'", true},
        {"Board Emulator (6273)", "x-terminal-emulator -e tarvik-board --chip 6273 --link /tmp/tarvik-board", true},
        {"Image Information", "x-terminal-emulator -e sh -c 'tarvik-image --help; read _'", true},
        {"Text Editor", "xdg-open Tarvik.txt", true},
        {"File Manager", "xdg-open .", true},
    }};
    // Entries after the six defaults get a one-space title and command and are disabled.
    for (size_t i = 6; i < kHotLinkCount; ++i) table[i] = {" ", " ", false};
    return table;
}

// The same length test as FirstUnstorableEntry, answered only as yes or no.
bool HotLinksStorable(const HotLinkTable& table) {
    for (const auto& link : table)
        if (link.title.size() > kMaxHotLinkText || link.commandLine.size() > kMaxHotLinkText) return false;
    return true;
}

std::vector<HotLinkMenuItem> HotLinkMenuItems(const HotLinkTable& table) {
    std::vector<HotLinkMenuItem> items;
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i].enabled) continue;
        // A separator item (first field true) goes before the first enabled entry only; a table
        // with none enabled gives an empty list.
        if (items.empty()) items.push_back({true, {}, 0});
        // The ID adds the entry's table index, not its place among enabled items, so entry 4's
        // command stays the same when entry 2 is disabled.
        items.push_back({false, table[i].title, kFirstHotLinkCommand + static_cast<uint32_t>(i)});
    }
    return items;
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (size_t i = 0; i < commandLine.size(); ++i) {
        const char ch = commandLine[i];
        // Inside single quotes every character is literal until the closing quote.
        if (quote == '\'') {
            if (ch == '\'') quote = 0;
            else word += ch;
        } else if (ch == '\\' && i + 1 < commandLine.size() &&
                   (quote == 0 || std::string_view("\"\\$`").find(commandLine[i + 1]) != std::string_view::npos)) {
            word += commandLine[++i];
            inWord = true;
        } else if (quote == '"') {
            if (ch == '"') quote = 0;
            else word += ch;
        } else if (ch == '\'' || ch == '"') {
            // The word starts at the opening quote, so '' or "" yields an empty word.
            quote = ch;
            inWord = true;
        } else if (ch == ' ' || ch == '\t' || ch == '\n') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    // An unclosed quote gives no words at all: "echo 'a" returns an empty list, the same as an
    // empty line.
    if (quote) return {};
    if (inWord) words.push_back(std::move(word));
    return words;
}
