/*
 * Translates between stored serial settings and entry indices in the six setting lists, using the
 * shared entry tables and the lookup arrays for baud rates and stop bits. ChoiceFromSettings maps
 * a value without an entry to a default entry. SettingsFromChoice starts from the current settings
 * and fills unchosen lists by the given rule.
 */
#include "app/SerialChoice.h"

namespace {

constexpr std::array<uint32_t, 5> kBaudRates{9600, 19200, 38400, 57600, 115200};
constexpr std::array<float, 3> kStopBits{1.0f, 1.5f, 2.0f};
constexpr int kDefaultBaudEntry = 2;  // 38400

// `value` as an entry index when it is below `count`, else `fallback`.
int EntryBelow(uint32_t value, size_t count, int fallback) {
    return value < count ? static_cast<int>(value) : fallback;
}

bool Chosen(int entry, size_t count) { return entry >= 0 && static_cast<size_t>(entry) < count; }

}  // namespace

SerialChoice ChoiceFromSettings(const SerialSettings& settings) {
    SerialChoice choice;
    // Ports 1 to 4 map to entries 0 to 3; any other port shows entry 1, COM 2.
    choice.port = settings.port >= 1 && settings.port <= 4 ? static_cast<int>(settings.port) - 1 : 1;
    choice.baudRate = kDefaultBaudEntry;
    for (size_t i = 0; i < kBaudRates.size(); ++i)
        if (kBaudRates[i] == settings.baudRate) choice.baudRate = static_cast<int>(i);
    // Data bits 4 to 8 map to entries 0 to 4, so 7 gives entry 3; any other value shows entry 4, 8
    // bits.
    choice.dataBits = settings.dataBits >= 4 && settings.dataBits <= 8 ? static_cast<int>(settings.dataBits) - 4 : 4;
    choice.parity = EntryBelow(settings.parity, kParityEntries.size(), ParityNone);
    // Ten times the value is compared, so 1.5 finds its entry.
    const int tenths = StopBitsTenths(settings.stopBits);
    // Any stop-bit value other than 1.5 or 2 shows entry 0.
    choice.stopBits = tenths == 15 ? 1 : tenths == 20 ? 2 : 0;
    choice.flowControl = EntryBelow(settings.flowControl, kDialogFlowEntries.size(), FlowNone);
    return choice;
}

SerialSettings SettingsFromChoice(const SerialChoice& choice, const SerialSettings& current, UnchosenRule rule) {
    SerialSettings s = current;
    const bool page = rule == UnchosenRule::SettingsPage;
    if (Chosen(choice.port, kPortEntries.size())) s.port = static_cast<uint32_t>(choice.port) + 1;
    else if (page) s.port = 2;
    // An unchosen baud list stores 38400 under either rule.
    s.baudRate = Chosen(choice.baudRate, kBaudRates.size()) ? kBaudRates[static_cast<size_t>(choice.baudRate)] : 38400;
    if (Chosen(choice.dataBits, kDataBitsEntries.size())) s.dataBits = static_cast<uint32_t>(choice.dataBits) + 4;
    else if (!page) s.dataBits = 8;
    s.parity = Chosen(choice.parity, kParityEntries.size()) ? static_cast<uint32_t>(choice.parity) : ParityNone;
    s.stopBits = Chosen(choice.stopBits, kStopBits.size()) ? kStopBits[static_cast<size_t>(choice.stopBits)] : 1.0f;
    s.flowControl =
        Chosen(choice.flowControl, kPageFlowEntries.size()) ? static_cast<uint32_t>(choice.flowControl) : FlowNone;
    return s;
}
