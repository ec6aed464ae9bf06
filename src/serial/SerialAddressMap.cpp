#include "serial/SerialAddressMap.h"

#include <array>

#include "access/ChipFacts.h"

namespace {

using Move = SerialChipMap::Move;
using ConfigRange = SerialChipMap::ConfigRange;
using ConfigBlock = SerialChipMap::ConfigBlock;

// 6271 and 6273: the local registers follow the configuration header at
// 80h, except mailboxes 0 and 1, which the chip's local side sees at C0h
// and C4h.
constexpr std::array<Move, 2> kBridgeMoves{{{chip_facts::kBridgeMailboxes[0], 0xC0}, {chip_facts::kBridgeMailboxes[1], 0xC4}}};
constexpr std::array<ConfigBlock, 1> k6271Blocks{{{0x000, 16, 0}}};
// The 6273's capability registers lie beyond the local registers.
constexpr std::array<ConfigRange, 1> k6273Ranges{{{0x40, 0x50, 0x140}}};
constexpr std::array<ConfigBlock, 2> k6273Blocks{{{0x000, 16, 0}, {0x180, 5, 16}}};
// Q620: registers at their own offsets, configuration space above them.
constexpr std::array<ConfigRange, 1> kQ620Ranges{{{0x000, 0x2FF, 0x300}}};
constexpr std::array<ConfigBlock, 1> kQ620Blocks{{{0x300, 24, 0}}};

constexpr std::array<SerialChipMap, 3> kMaps{{
    {k6271Facts.typeCode, Chip6271, 0x000, kBridgeMoves, 0x80, {}, k6271Blocks},
    {k6273Facts.typeCode, Chip6273, 0x000, kBridgeMoves, 0x80, k6273Ranges, k6273Blocks},
    {kQ620Facts.typeCode, ChipQ620, 0x300, {}, 0, kQ620Ranges, kQ620Blocks},
}};

}  // namespace

const SerialChipMap* SerialChipMapFor(uint16_t typeCode) {
    for (const auto& map : kMaps)
        if (map.typeCode == typeCode) return &map;
    return nullptr;
}

uint32_t RegisterAddress(const SerialChipMap& map, uint32_t registerOffset) {
    for (const auto& move : map.registerMoves)
        if (move.offset == registerOffset) return move.address;
    return registerOffset + map.registerShift;
}

uint32_t ConfigAddress(const SerialChipMap& map, uint32_t configOffset) {
    for (const auto& range : map.configRanges)
        if (configOffset >= range.first && configOffset <= range.last) return configOffset + range.shift;
    return configOffset;
}
