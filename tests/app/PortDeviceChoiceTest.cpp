/*
 * Checks PortDeviceChoice, which shows, edits and offers device paths for COM ports whose stored
 * names come from PortNameSettings. Entry indexes start at 0 and COM numbers at 1, so entry 0 is
 * COM 1. kNoEntry and entries past the fourth port show nothing and ignore edits. Typed text is
 * kept for each entry until Changes() turns it into PortDeviceChange records. These are trimmed,
 * listed in COM order, and made only for ports whose device would change. A second constructor
 * argument, when given, is shown for every port.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/PortDeviceChoice.h"

namespace {

// Settings in which COM 2 names a pty.
class StoredNames final : public PortNameSettings {
public:
    // A stored override for the COM number wins; otherwise the port gets DefaultPortDevice.
    std::string DevicePath(uint32_t comNumber) const override {
        const auto found = overrides.find(comNumber);
        return found != overrides.end() ? found->second : DefaultPortDevice(comNumber);
    }
    // Only COM 2, which is entry 1, has an override.
    std::map<uint32_t, std::string> overrides{{2, "/tmp/board"}};
};

TEST(PortDeviceChoice, ShowsTheDeviceOfTheChosenPortOrWhatWasTypedForIt) {
    StoredNames names;
    PortDeviceChoice choice(names);
    EXPECT_EQ(choice.Shown(0), "/dev/ttyS0");
    EXPECT_EQ(choice.Shown(1), "/tmp/board");
    EXPECT_EQ(choice.Shown(kNoEntry), "");
    EXPECT_EQ(choice.Shown(4), "");

    choice.Edit(0, "/dev/ttyUSB0");
    choice.Edit(kNoEntry, "/dev/null");
    EXPECT_EQ(choice.Shown(0), "/dev/ttyUSB0");
    EXPECT_EQ(choice.Shown(1), "/tmp/board") << "typing for COM 1 leaves COM 2 alone";
    // The edit on kNoEntry is dropped, and the edit on entry 0 is stored for COM 1.
    EXPECT_EQ(choice.Changes(), (std::vector<PortDeviceChange>{{1, "/dev/ttyUSB0"}}));
}

TEST(PortDeviceChoice, StoresOnlyWhatChangesAndClearsOverridesForTheDefault) {
    struct Case {
        int entry;
        std::string typed;
        std::vector<PortDeviceChange> stored;
    };
    // Typed text is trimmed before it is compared. On the overridden COM 2, typing its default
    // device or blank text stores "" to clear the override. Text equal to the current device, or
    // blank text on a port with no override, stores nothing.
    const Case cases[] = {
        {0, "  /dev/ttyUSB1\t", {{1, "/dev/ttyUSB1"}}},
        {1, "/dev/ttyS1", {{2, ""}}},  // the default device clears the override
        {1, "   ", {{2, ""}}},
        {1, "", {{2, ""}}},
        {1, " /tmp/board ", {}},  // the device it has already
        {0, "/dev/ttyS0", {}},
        {0, "", {}},
    };
    StoredNames names;
    for (const Case& c : cases) {
        PortDeviceChoice choice(names);
        choice.Edit(c.entry, c.typed);
        EXPECT_EQ(choice.Changes(), c.stored) << c.entry << " '" << c.typed << "'";
    }
}

TEST(PortDeviceChoice, PortEntriesNameTheirDevices) {
    StoredNames names;
    PortDeviceChoice choice(names);
    EXPECT_EQ(choice.EntryText(0), "COM 1 (/dev/ttyS0)");
    EXPECT_EQ(choice.EntryText(1), "COM 2 (/tmp/board)");
    EXPECT_EQ(choice.EntryText(kNoEntry), "");
    // EntryText uses the trimmed typed text before anything is applied. Blank typing leaves only
    // the port's name, "COM 4".
    choice.Edit(2, " /dev/ttyUSB0 ");
    EXPECT_EQ(choice.EntryText(2), "COM 3 (/dev/ttyUSB0)") << "what was typed, before it is applied";
    choice.Edit(3, "  ");
    EXPECT_EQ(choice.EntryText(3), "COM 4");
}

TEST(PortDeviceChoice, OffersEachPortsDeviceThenTheFoundTtysOnce) {
    StoredNames names;
    PortDeviceChoice choice(names);
    choice.Edit(3, "/dev/pts/7");
    // Offers lists each port's shown device in port order, then the found ttys not already listed.
    // Here /dev/ttyS0 and /dev/pts/7 are already present, so only /dev/ttyUSB0 is added.
    const std::vector<std::string> expected{"/dev/ttyS0", "/tmp/board", "/dev/ttyS2", "/dev/pts/7", "/dev/ttyUSB0"};
    EXPECT_EQ(choice.Offers({"/dev/ttyUSB0", "/dev/ttyS0", "/dev/pts/7"}), expected);
}

TEST(PortDeviceChoice, AStandInPtyIsShownButNeverOfferedNorStoredUnchosen) {
    StoredNames names;
    // A pts path given here is shown on every port but not offered. Choosing it stores nothing.
    // Typing /dev/ttyS2, the default for COM 3, stores "" for COM 3.
    PortDeviceChoice choice(names, "/dev/pts/5");
    EXPECT_EQ(choice.Shown(0), "/dev/pts/5");
    EXPECT_EQ(choice.Shown(1), "/dev/pts/5") << "it stands in for every port";
    EXPECT_EQ(choice.Offers({"/dev/ttyUSB0"}), std::vector<std::string>{"/dev/ttyUSB0"});
    choice.Edit(0, "/dev/pts/5");
    choice.Edit(2, "/dev/ttyS2");
    EXPECT_EQ(choice.Changes(), (std::vector<PortDeviceChange>{{3, ""}})) << "what the port opens anyway is no choice";

    // A path outside /dev/pts given here is offered, and a pty the user types is stored as typed.
    PortDeviceChoice linked(names, "/tmp/tarvik-board");
    EXPECT_EQ(linked.Offers({}), std::vector<std::string>{"/tmp/tarvik-board"}) << "a link names its board";
    linked.Edit(1, "/dev/pts/9");
    EXPECT_EQ(linked.Changes(), (std::vector<PortDeviceChange>{{2, "/dev/pts/9"}})) << "a typed pty is stored as typed";
}

TEST(PortDeviceChoice, ChangesComeInComOrder) {
    StoredNames names;
    PortDeviceChoice choice(names);
    // The later edit for entry 3 replaces the earlier one, and the changes come out sorted by COM
    // number, not in the order they were edited.
    choice.Edit(3, "/dev/ttyUSB3");
    choice.Edit(1, "");
    choice.Edit(3, "/dev/ttyACM0");  // the last text typed for a port counts
    EXPECT_EQ(choice.Changes(), (std::vector<PortDeviceChange>{{2, ""}, {4, "/dev/ttyACM0"}}));
}

}  // namespace
