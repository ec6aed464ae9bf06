#pragma once
// How each chip loads its configuration from its serial EEPROM: which bytes
// of the image go to which PCI configuration register or local register at
// power-up and on a reload, and how the EEPROM utility labels and groups
// them. The image's size is the chip's ChipFacts::eepromBytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "access/ChipTypes.h"

// None: the bytes load no register (the Q620's clock word, the 6275's
// padding words).
enum class EepromTarget : uint8_t { PciConfig, LocalRegister, None };

// The group box a field stands in.
enum class EepromGroup : uint8_t { Pci, Local, Runtime, Hidden, Clock };

// One field of the EEPROM image. EEPROM byte offsets count as the chip sees
// them: the even byte of a word is its most significant one. `count` fields
// of 4 bytes follow one another and load consecutive registers; such a run
// has no label (the utility names each by its offset).
struct EepromLayoutField {
    uint16_t eepromOffset;
    uint8_t bytes;  // 1 to 4; the value lands in config space least significant byte first
    EepromTarget target;
    uint16_t targetOffset;
    std::string_view label;  // as the utility shows it; empty: the offset alone
    EepromGroup group;
    uint8_t count = 1;
    bool shown = true;  // false: the utility neither shows nor keeps it (written as 0)
};

struct EepromLayout {
    std::span<const EepromLayoutField> fields;
    // The Q620's clock frequency word: packed BCD kHz, loads no register.
    std::optional<uint16_t> clockField;
};

// Chip types 1 to 4; nullptr for ChipNone and unknown values.
const EepromLayout* EepromLayoutFor(ChipType chip);

// One field of a layout with its run expanded: each entry is one value.
struct EepromEntry {
    uint16_t eepromOffset;
    uint8_t bytes;
    EepromTarget target;
    uint16_t targetOffset;
    std::string_view label;
    EepromGroup group;
    bool shown;
};

// The layout's fields in table order, runs expanded.
std::vector<EepromEntry> EepromEntries(const EepromLayout& layout);
