#include "access/ChipTypes.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::array<ChipInfo, 4> kChips{{
    {Chip6271, 0x6271, "PCI 6271", "6271", 0x58},
    {Chip6273, 0x6273, "PCI 6273", "6273", 0x58},
    {ChipQ620, 0x0620, "Q620", "q620", 0x104},
    {Chip6275, 0x6275, "PCI6275", "6275", 0x88},
}};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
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
