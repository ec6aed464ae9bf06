#pragma once
// How each chip loads its configuration from its serial EEPROM: which bytes
// of the image go to which PCI configuration register or local register at
// power-up and on a reload. The image's size is the chip's
// ChipFacts::eepromBytes.

#include <cstdint>
#include <optional>
#include <span>

#include "access/ChipTypes.h"

enum class EepromTarget : uint8_t { PciConfig, LocalRegister };

// One field of the EEPROM image. EEPROM byte offsets count as the chip sees
// them: the even byte of a word is its most significant one. `count` fields
// of 4 bytes follow one another and load consecutive registers.
struct EepromLayoutField {
    uint16_t eepromOffset;
    uint8_t bytes;  // 1 to 4; the value lands in config space least significant byte first
    EepromTarget target;
    uint16_t targetOffset;
    uint8_t count = 1;
};

struct EepromLayout {
    std::span<const EepromLayoutField> fields;
    // A 32-bit field that loads no register (the Q620 keeps its clock
    // frequency there).
    std::optional<uint16_t> unloadedField;
};

// Chip types 1 to 4; nullptr for ChipNone and unknown values.
const EepromLayout* EepromLayoutFor(ChipType chip);
