/*
 * Keeps one row per chip, built from its ChipFacts plus the device-list label and the simulator
 * name. Lookups by type, type code and name scan that table in order.
 */
#include "access/ChipTypes.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "access/ChipFacts.h"

namespace {

constexpr ChipInfo Row(const ChipFacts& facts, std::string_view label, std::string_view simName) {
    return {facts.type, facts.typeCode, label, simName, facts.eepromBytes};
}

// The first matching row wins. Type codes and simulator names are distinct here, so each lookup
// has at most one answer.
constexpr std::array<ChipInfo, 4> kChips{{
    Row(k6271Facts, "PCI 6271", "6271"),
    Row(k6273Facts, "PCI 6273", "6273"),
    Row(kQ620Facts, "Q620", "q620"),
    Row(k6275Facts, "PCI6275", "6275"),
}};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Length is checked first so std::equal never reads past b; "Q620" then matches "q620".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const ChipInfo* ChipInfoFor(ChipType type) {
    for (const auto& chip : kChips)
        if (chip.type == type) return &chip;
    return nullptr;
}

std::optional<ChipType> ChipFromTypeCode(uint16_t typeCode) {
    for (const auto& chip : kChips)
        if (chip.typeCode == typeCode) return chip.type;
    return std::nullopt;
}

std::optional<ChipType> ChipFromSimName(std::string_view name) {
    for (const auto& chip : kChips)
        if (EqualsIgnoreCase(chip.simName, name)) return chip.type;
    return std::nullopt;
}

std::string_view ChipLabel(ChipType type) {
    const ChipInfo* chip = ChipInfoFor(type);
    return chip ? chip->label : std::string_view{};
}
