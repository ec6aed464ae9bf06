/*
 * Turns layout entries into what the EEPROM utility shows and back. Shown entries are filtered
 * from the chip's layout in table order. Each value is shown as hex sized by its width, except the
 * clock, which shows as MHz. SetEntryFromText parses a text, checks that it fits the field, and
 * only then stores it in the image. EepromListing joins both offset labels, the label and the text
 * of every shown entry.
 */
#include "eeprom/EepromFields.h"

#include <algorithm>

#include "access/ParseHex.h"
#include "eeprom/EepromClock.h"
#include "regviews/RegisterText.h"

namespace {

constexpr int kDigitsPerByte = 2;
constexpr size_t kClockChars = 10;
constexpr std::string_view kUnmappedLabel = "(------)";

// At 4 bytes or more the mask is the full 32 bits, which avoids shifting a 32-bit value by 32.
// Otherwise 1 byte gives FFh and 2 bytes give FFFFh.
uint32_t WidthMask(int bytes) { return bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1u; }

}  // namespace

std::vector<EepromEntry> ShownEntries(ChipType chip) {
    std::vector<EepromEntry> shown;
    const EepromLayout* layout = EepromLayoutFor(chip);
    // A chip without a layout gets an empty list.
    if (!layout) return shown;
    for (const EepromEntry& entry : EepromEntries(*layout))
        if (entry.shown) shown.push_back(entry);
    return shown;
}

std::string EntryOffsetLabel(const EepromEntry& entry, OffsetDisplay display) {
    if (display == OffsetDisplay::Eeprom) return OffsetLabelText(entry.eepromOffset);
    if (entry.target == EepromTarget::None) return std::string(kUnmappedLabel);
    return OffsetLabelText(entry.targetOffset);
}

std::string EntryText(const EepromEntry& entry, const EepromImage& image) {
    const uint32_t value = image.Field(entry.eepromOffset, entry.bytes);
    // A clock word with a non-decimal nibble decodes to 0 and shows as "0.000".
    if (IsClockEntry(entry)) return ClockText(DecodeClockKhz(value));
    return Hex(value, kDigitsPerByte * entry.bytes);
}

size_t EntryMaxChars(const EepromEntry& entry) {
    // The clock edit takes up to ten characters; every other field takes two hex digits per byte.
    return IsClockEntry(entry) ? kClockChars : static_cast<size_t>(kDigitsPerByte * entry.bytes);
}

std::optional<std::string> SetEntryFromText(EepromImage& image, const EepromEntry& entry, std::string_view text) {
    // Each path calls SetField only as its last step, so a refused text leaves the image as it
    // was.
    if (IsClockEntry(entry)) {
        const ClockEntry clock = ReadClockEntry(text);
        if (!clock.error.empty()) return clock.error;
        image.SetField(entry.eepromOffset, entry.bytes, EncodeClockKhz(clock.khz));
        return std::nullopt;
    }
    const auto value = ReadHexField(text);
    if (!value) return std::string(kNonHexMessage);
    // Counted in digits too: the parser saturates numbers beyond 32 bits.
    const size_t leadingZeros = std::min(text.find_first_not_of('0'), text.size());
    if (*value > WidthMask(entry.bytes) || text.size() - leadingZeros > EntryMaxChars(entry))
        return "The value " + std::string(text) + " does not fit the " + std::to_string(8 * entry.bytes) +
               "-bit field at EEPROM offset " + Hex(entry.eepromOffset, kDigitsPerByte) + "h.";
    image.SetField(entry.eepromOffset, entry.bytes, *value);
    return std::nullopt;
}

std::string EepromListing(ChipType chip, const EepromImage& image) {
    std::string text;
    // The listing shows both labels, whatever the view's current display.
    for (const EepromEntry& entry : ShownEntries(chip)) {
        text += EntryOffsetLabel(entry, OffsetDisplay::Eeprom) + '\t' + EntryOffsetLabel(entry, OffsetDisplay::Mapping) +
                '\t' + std::string(entry.label) + '\t' + EntryText(entry, image) + '\n';
    }
    return text;
}
