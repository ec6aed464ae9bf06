#pragma once
// The fields of an image as the EEPROM utility shows them: which entries of
// the layout are shown, each one's text and offset label, and the way back
// from a text to the image. The Q620's clock word shows as MHz.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eeprom/EepromImage.h"
#include "eeprom/EepromLayout.h"

// Which offset the label beside a field shows: its EEPROM offset, or the
// register it loads (PCI configuration offset or offset from the register base).
enum class OffsetDisplay : uint8_t { Eeprom, Mapping };

// The shown entries of the chip's layout, in table order; empty for ChipNone.
std::vector<EepromEntry> ShownEntries(ChipType chip);

inline bool IsClockEntry(const EepromEntry& entry) { return entry.group == EepromGroup::Clock; }

// "(14h)"; a word that loads no register maps to "(------)".
std::string EntryOffsetLabel(const EepromEntry& entry, OffsetDisplay display);
// "%02X", "%04X", "%06X" or "%08X" by the field's width; the clock as "66.666".
std::string EntryText(const EepromEntry& entry, const EepromImage& image);
// The most characters the field's edit takes.
size_t EntryMaxChars(const EepromEntry& entry);

// Sets one field from text as `tarvik-eeprom set` and the editors read it:
// hexadecimal that fits the field, or MHz for the clock. The complaint on
// refusal; the image is then unchanged.
std::optional<std::string> SetEntryFromText(EepromImage& image, const EepromEntry& entry, std::string_view text);

// One line per shown field: EEPROM offset label, mapping label, label, value,
// separated by tabs.
std::string EepromListing(ChipType chip, const EepromImage& image);
