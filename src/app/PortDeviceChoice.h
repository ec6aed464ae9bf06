#pragma once
// The "De&vice:" field beside the COM port list of the settings page: the
// tty device of the chosen COM port, as the settings name it, as --serial or
// the emulated board stands in for every port, or as the user typed it.
// Each COM number keeps its typed text while the user moves through the
// list, until the page is applied. What is stored is exactly the typed text;
// a pty (whose number the system hands out again) is offered only where the
// settings or the user named it, never a stand-in's.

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
    // `standIn`: the device every port opens in place of its own, if any.
    explicit PortDeviceChoice(const PortNameSettings& names, std::string standIn = {})
        : m_names(names), m_standIn(std::move(standIn)) {}

    // The field's text while COM list entry `portEntry` is chosen; empty
    // when no entry is.
    std::string Shown(int portEntry) const;
    // The stand-in gave way (the user's choice was applied).
    void SetStandIn(std::string standIn) { m_standIn = std::move(standIn); }
    // The port list's text of `portEntry`, naming the device the field
    // shows for it: "COM 1 (/dev/ttyS0)".
    std::string EntryText(int portEntry) const;
    // The user changed the field while `portEntry` was chosen.
    void Edit(int portEntry, std::string text);
    // What the field offers to choose from: the device of each COM number
    // as shown (pty links the user typed among them), then the ttys `found`
    // on the machine; each path once, and a stand-in pty not at all.
    std::vector<std::string> Offers(const std::vector<std::string>& found) const;
    // What applying the page stores, in COM order: one change per COM number
    // whose typed device differs from its device now. Blanks around the text
    // are dropped; a blank text or the default device clears the override.
    std::vector<PortDeviceChange> Changes() const;

private:
    // The device `comNumber` opens now.
    std::string Current(uint32_t comNumber) const;

    const PortNameSettings& m_names;
    std::string m_standIn;
    std::array<std::optional<std::string>, kPortEntries.size()> m_typed;
};
