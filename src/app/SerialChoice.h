#pragma once
// The six serial-setting lists shared by the "Select an Option" dialog and
// the "Serial Communications Setup" page: which entry shows a stored setting,
// and which setting a chosen entry stores.

#include <array>
#include <string_view>

#include "access/SerialSettings.h"

constexpr int kNoEntry = -1;

// Entry index per list; kNoEntry when nothing is chosen.
struct SerialChoice {
    int port = kNoEntry;
    int baudRate = kNoEntry;
    int dataBits = kNoEntry;
    int parity = kNoEntry;
    int stopBits = kNoEntry;
    int flowControl = kNoEntry;
    bool operator==(const SerialChoice&) const = default;
};

inline constexpr std::array<std::string_view, 4> kPortEntries{"COM 1", "COM 2", "COM 3", "COM 4"};
inline constexpr std::array<std::string_view, 5> kBaudEntries{"9600", "19200", "38400", "57600", "115200"};
inline constexpr std::array<std::string_view, 5> kDataBitsEntries{"4", "5", "6", "7", "8"};
inline constexpr std::array<std::string_view, 3> kParityEntries{"Even", "Odd", "None"};
inline constexpr std::array<std::string_view, 3> kStopBitsEntries{"1", "1.5", "2"};
// The start-up dialog and the settings page spell the first flow entry differently.
inline constexpr std::array<std::string_view, 3> kDialogFlowEntries{"Xon /  Xoff", "Hardware", "None"};
inline constexpr std::array<std::string_view, 3> kPageFlowEntries{"Xon / Xoff", "Hardware", "None"};

// The entries that show `settings`; a value without an entry of its own
// shows COM 2, 38400, 8, None, 1 and None.
SerialChoice ChoiceFromSettings(const SerialSettings& settings);

// What an unchosen list stores: the start-up dialog keeps the port and sets
// 8 data bits, the settings page sets COM 2 and keeps the data bits.
enum class UnchosenRule { StartupDialog, SettingsPage };

SerialSettings SettingsFromChoice(const SerialChoice& choice, const SerialSettings& current, UnchosenRule rule);
