#pragma once
// The "De&vice:" field beside the COM port list of the settings page: the
// tty device of the chosen COM port, as the settings name it or as the user
// typed it. Each COM number keeps its typed text while the user moves
// through the list, until the page is applied.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/SerialChoice.h"
#include "serial/PortNames.h"

struct PortDeviceChange {
    uint32_t comNumber = 0;
    std::string path;  // empty: the COM number goes back to its default device
    bool operator==(const PortDeviceChange&) const = default;
};

class PortDeviceChoice {
public:
    explicit PortDeviceChoice(const PortNameSettings& names) : m_names(names) {}

    // The field's text while COM list entry `portEntry` is chosen; empty
    // when no entry is.
    std::string Shown(int portEntry) const;
    // The port list's text of `portEntry`, naming the device the field
    // shows for it: "COM 1 (/dev/ttyS0)".
    std::string EntryText(int portEntry) const;
    // The user changed the field while `portEntry` was chosen.
    void Edit(int portEntry, std::string text);
    // What the field offers to choose from: the device of each COM number
    // as shown (pty links the user typed among them), then the ttys `found`
    // on the machine; each path once.
    std::vector<std::string> Offers(const std::vector<std::string>& found) const;
    // What applying the page stores, in COM order: one change per COM number
    // whose typed device differs from its device now. Blanks around the text
    // are dropped; a blank text or the default device clears the override.
    std::vector<PortDeviceChange> Changes() const;

private:
    const PortNameSettings& m_names;
    std::array<std::optional<std::string>, kPortEntries.size()> m_typed;
};
