#include "eeprom/EepromLayout.h"

#include <array>

#include "access/ArrayConcat.h"
#include "access/ChipFacts.h"

namespace {

using P = EepromTarget;

// 6271 and 6273: identity and interrupt settings, mailboxes 0 and 1, the
// local registers from 00h and from F0h; only the last dword's target differs.
constexpr std::array<EepromLayoutField, 14> kBridgeFields{{
    {0x00, 2, P::PciConfig, 0x02},
    {0x02, 2, P::PciConfig, 0x00},
    {0x04, 3, P::PciConfig, 0x09},
    {0x07, 1, P::PciConfig, 0x08},
    {0x08, 1, P::PciConfig, 0x3F},
    {0x09, 1, P::PciConfig, 0x3E},
    {0x0A, 1, P::PciConfig, 0x3D},
    {0x0B, 1, P::PciConfig, 0x3C},
    {0x0C, 4, P::LocalRegister, chip_facts::kBridgeMailboxes[0]},
    {0x10, 4, P::LocalRegister, chip_facts::kBridgeMailboxes[1]},
    {0x14, 4, P::LocalRegister, 0x00, 12},
    {0x44, 2, P::PciConfig, 0x2E},
    {0x46, 2, P::PciConfig, 0x2C},
    {0x48, 4, P::LocalRegister, 0xF0, 3},
}};
constexpr auto k6271Fields = Concat(kBridgeFields, std::array<EepromLayoutField, 1>{{{0x54, 4, P::PciConfig, 0x30}}});
constexpr auto k6273Fields = Concat(kBridgeFields, std::array<EepromLayoutField, 1>{{{0x54, 4, P::PciConfig, 0x48}}});

// Q620: the local registers first, then configuration space, then the
// control register.
constexpr std::array<EepromLayoutField, 18> kQ620Fields{{
    {0x00, 4, P::LocalRegister, 0x84, 6},
    {0x18, 4, P::LocalRegister, 0xA0, 18},
    {0x60, 4, P::LocalRegister, 0x100, 27},
    {0xCC, 4, P::LocalRegister, chip_facts::kQ620Mailboxes[0], 2},
    {0xD4, 2, P::PciConfig, 0x02},
    {0xD6, 2, P::PciConfig, 0x00},
    {0xD8, 4, P::PciConfig, 0x08},
    {0xDC, 2, P::PciConfig, 0x2E},
    {0xDE, 2, P::PciConfig, 0x2C},
    {0xE0, 4, P::PciConfig, 0x34},
    {0xE4, 2, P::PciConfig, 0x3E},
    {0xE6, 2, P::PciConfig, 0x3C},
    {0xE8, 4, P::PciConfig, 0x40},
    {0xEC, 4, P::PciConfig, 0x48},
    {0xF0, 4, P::PciConfig, 0x4C},
    {0xF4, 4, P::PciConfig, 0x50},
    {0xF8, 4, P::PciConfig, 0x54},
    {0xFC, 4, P::LocalRegister, kQ620Facts.control},
}};

// 6275: configuration space, then the local registers from 00h and 70h.
constexpr std::array<EepromLayoutField, 14> k6275Fields{{
    {0x00, 2, P::PciConfig, 0x02},
    {0x02, 2, P::PciConfig, 0x00},
    {0x04, 2, P::PciConfig, 0x06},
    {0x08, 4, P::PciConfig, 0x08},
    {0x0C, 2, P::PciConfig, 0x2E},
    {0x0E, 2, P::PciConfig, 0x2C},
    {0x12, 2, P::PciConfig, 0x34},
    {0x14, 4, P::PciConfig, 0x3C},
    {0x18, 4, P::PciConfig, 0x40},
    {0x1C, 4, P::PciConfig, 0x44},
    {0x20, 4, P::PciConfig, 0x48},
    {0x24, 4, P::PciConfig, 0x4C},
    {0x28, 4, P::LocalRegister, 0x00, 22},
    {0x80, 4, P::LocalRegister, 0x70, 2},
}};

constexpr uint16_t kQ620ClockFrequencyField = 0x100;

struct ChipLayout {
    ChipType chip;
    EepromLayout layout;
};

constexpr std::array<ChipLayout, 4> kLayouts{{
    {Chip6271, {k6271Fields, std::nullopt}},
    {Chip6273, {k6273Fields, std::nullopt}},
    {ChipQ620, {kQ620Fields, kQ620ClockFrequencyField}},
    {Chip6275, {k6275Fields, std::nullopt}},
}};

}  // namespace

const EepromLayout* EepromLayoutFor(ChipType chip) {
    for (const auto& entry : kLayouts)
        if (entry.chip == chip) return &entry.layout;
    return nullptr;
}
