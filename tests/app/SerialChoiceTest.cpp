/*
 * Checks the mapping in both directions between stored SerialSettings and the list indexes of
 * SerialChoice. Stored values that have no list entry show fallback indexes. Lists left unchosen
 * are filled by one of two UnchosenRule variants.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/SerialChoice.h"

namespace {

// Argument order: port, baud rate, data bits, parity, stop bits, flow.
SerialSettings Settings(uint32_t port, uint32_t baud, uint32_t dataBits, uint32_t parity, float stopBits, uint32_t flow) {
    return {port, baud, dataBits, parity, stopBits, flow};
}

TEST(SerialChoice, StoredSettingsShowTheirEntryOrTheFallback) {
    struct Case {
        SerialSettings settings;
        SerialChoice shown;
    };
    // Port 4 shows index 3 because COM numbers start at 1. 115200 is index 4. Data bits start at
    // 4, so 7 is index 3. Stop bits 1, 1.5 and 2 are indexes 0, 1 and 2. NaN and 1e30 stop bits
    // fall back to index 0 like any other stop value with no entry.
    const Case cases[] = {
        {Settings(1, 9600, 4, 0, 1.0f, 0), {0, 0, 0, 0, 0, 0}},
        {Settings(4, 115200, 7, 1, 2.0f, 1), {3, 4, 3, 1, 2, 1}},
        {Settings(3, 57600, 8, 2, 1.5f, 2), {2, 3, 4, 2, 1, 2}},
        // Values without an entry: COM 2, 38400, 8, None, 1, None.
        {Settings(7, 0, 3, 9, 3.0f, 5), {1, 2, 4, 2, 0, 2}},
        {Settings(0, 1200, 9, 3, 0.0f, 3), {1, 2, 4, 2, 0, 2}},
        {Settings(2, 38400, 8, 2, std::numeric_limits<float>::quiet_NaN(), 2), {1, 2, 4, 2, 0, 2}},
        {Settings(2, 38400, 8, 2, 1e30f, 2), {1, 2, 4, 2, 0, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChoiceFromSettings(c.settings), c.shown) << c.settings.port << " " << c.settings.baudRate;
}

TEST(SerialChoice, ChosenEntriesStoreTheirValues) {
    // Indexes {3,4,0,1,1,0} store COM 4, 115200, 4 data bits, parity 1, 1.5 stop bits and flow 0.
    const SerialSettings stored =
        SettingsFromChoice({3, 4, 0, 1, 1, 0}, SerialSettings{}, UnchosenRule::SettingsPage);
    EXPECT_EQ(stored, Settings(4, 115200, 4, 1, 1.5f, 0));
    EXPECT_EQ(SettingsFromChoice(ChoiceFromSettings(stored), SerialSettings{}, UnchosenRule::StartupDialog), stored)
        << "1.5 stop bits survive a round trip";
}

TEST(SerialChoice, UnchosenListsFollowTheirRule) {
    const SerialSettings current = Settings(3, 9600, 5, 0, 2.0f, 1);
    // A default-constructed choice counts as no entry chosen in any list.
    const SerialChoice none;
    EXPECT_EQ(SettingsFromChoice(none, current, UnchosenRule::StartupDialog), Settings(3, 38400, 8, 2, 1.0f, 2))
        << "the start-up dialog keeps the port and sets 8 data bits";
    EXPECT_EQ(SettingsFromChoice(none, current, UnchosenRule::SettingsPage), Settings(2, 38400, 5, 2, 1.0f, 2))
        << "the settings page sets COM 2 and keeps the data bits";
}

TEST(SerialChoice, FlowEntriesAreSpelledPerDialog) {
    // The spacing differs between the two dialogs, and comparisons depend on it.
    EXPECT_EQ(kDialogFlowEntries[0], "Xon /  Xoff");
    EXPECT_EQ(kPageFlowEntries[0], "Xon / Xoff");
}

}  // namespace
