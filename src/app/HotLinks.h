#pragma once
// The ten user-defined external programs of the Hot Links menu.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct HotLink {
    std::string title;
    std::string commandLine;
    bool enabled = false;

    bool operator==(const HotLink&) const = default;
};

constexpr size_t kHotLinkCount = 10;
constexpr uint32_t kFirstHotLinkCommand = 32799;  // entry i has command kFirstHotLinkCommand + i
constexpr size_t kMaxHotLinkText = 255;           // the properties file stores each text behind one length byte

using HotLinkTable = std::array<HotLink, kHotLinkCount>;

HotLinkTable DefaultHotLinks();

// True when every title and command line fits the stored form.
bool HotLinksStorable(const HotLinkTable& table);

// One item of the Hot Links menu after its first, fixed item.
struct HotLinkMenuItem {
    bool separator;
    std::string title;
    uint32_t commandId;
};
std::vector<HotLinkMenuItem> HotLinkMenuItems(const HotLinkTable& table);

// Splits a command line the way a shell does for a plain command: blanks
// separate words, single quotes keep text literally, double quotes keep
// blanks, a backslash escapes the next character. Returns an empty list for
// a blank line or an unterminated quote.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
