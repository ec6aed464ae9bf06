/*
 * Maps offsets in a chip's local-bus register window onto its configuration space or register
 * file. Locate finds the dword's region, applies any swaps and rejects unknown registers. Read and
 * Write then take or merge byte lanes within that dword, and register reads tick the chip first.
 */
#include "sim/monitor/RegisterWindow.h"

#include <array>

#include "access/ChipFacts.h"

namespace {

using Region = RegisterWindowLayout::Region;
using Swap = RegisterWindowLayout::Swap;
using Target = RegisterWindowLayout::Target;

// 6271 and 6273: the configuration header, then the local registers from
// 80h. The local side sees mailboxes 0 and 1 at C0h and C4h, where the rule
// would put registers 40h and 44h; those two appear at F8h and FCh instead.
constexpr std::array<Swap, 4> kBridgeSwaps{
    {{0xC0, chip_facts::kBridgeMailboxes[0]}, {0xC4, chip_facts::kBridgeMailboxes[1]}, {0xF8, 0x40}, {0xFC, 0x44}}};
constexpr std::array<Region, 2> k6271Regions{{{0x000, 0x80, Target::Config, 0x00}, {0x080, 0x100, Target::Registers, 0}}};
// The 6273's capability registers follow its local registers.
constexpr std::array<Region, 3> k6273Regions{{
    {0x000, 0x80, Target::Config, 0x00},
    {0x080, 0x100, Target::Registers, 0},
    {0x180, 0x14, Target::Config, 0x40},
}};
// Q620: the registers at their own offsets, configuration space from 300h.
constexpr std::array<Region, 2> kQ620Regions{{{0x000, 0x300, Target::Registers, 0}, {0x300, 0x100, Target::Config, 0}}};

constexpr RegisterWindowLayout k6271Layout{k6271Regions, kBridgeSwaps, 0x200};
constexpr RegisterWindowLayout k6273Layout{k6273Regions, kBridgeSwaps, 0x200};
constexpr RegisterWindowLayout kQ620Layout{kQ620Regions, {}, 0x400};

// Width 4 is handled apart because shifting 1u by 32 is undefined; width 2 gives FFFFh and width 1
// gives FFh.
uint32_t LaneMask(int width) { return width == 4 ? 0xFFFFFFFF : (1u << (8 * width)) - 1; }

}  // namespace

const RegisterWindowLayout* RegisterWindowLayoutFor(ChipType chip) {
    switch (chip) {
        case Chip6271:
            return &k6271Layout;
        case Chip6273:
            return &k6273Layout;
        case ChipQ620:
            return &kQ620Layout;
        default:
            return nullptr;
    }
}

bool SimRegisterWindow::Locate(uint32_t offset, int width, Place& place) const {
    // An unaligned unit, such as width 4 at offset 2, is refused; width 1 always passes.
    if (offset % static_cast<uint32_t>(width) != 0) return false;
    const uint32_t dword = offset & ~3u;
    for (const Region& region : m_layout.regions) {
        if (dword < region.first || dword >= region.first + region.bytes) continue;
        place = {region.target, region.targetOffset + (dword - region.first)};
        if (region.target == Target::Registers) {
            for (const Swap& swap : m_layout.swaps)
                if (swap.windowOffset == dword) place.offset = swap.registerOffset;
            return m_chip.HasRegister(place.offset);
        }
        return place.offset < SimConfigSpace::kBytes;
    }
    return false;
}

bool SimRegisterWindow::Read(uint32_t offset, int width, uint32_t& value) {
    Place place;
    if (!Locate(offset, width, place)) return false;
    if (place.target == Target::Registers) m_chip.Tick();
    const uint32_t dword = place.target == Target::Config ? m_chip.Config().Read(place.offset) : m_chip.Register(place.offset);
    // The lane comes from the aligned dword. A 2-byte read at 86h falls in dword 84h, which is
    // register 04h, so it gives that register's bits 16 to 31.
    value = (dword >> (8 * (offset & 3))) & LaneMask(width);
    return true;
}

bool SimRegisterWindow::Write(uint32_t offset, int width, uint32_t value) {
    Place place;
    if (!Locate(offset, width, place)) return false;
    const uint32_t byte = offset & 3;
    // The chip receives the byte offset within the dword and applies its own local-side write
    // rules.
    if (place.target == Target::Registers) return m_chip.StoreRegister(place.offset + byte, width, value, SimSide::Local);
    const uint32_t shift = 8 * byte;
    const uint32_t lanes = LaneMask(width) << shift;
    // The other lanes are kept. Writing 5Ah with width 1 at byte 1 of 12345678h gives 12345A78h.
    const uint32_t merged = (m_chip.Config().Read(place.offset) & ~lanes) | ((value << shift) & lanes);
    m_chip.Config().Write(place.offset, merged);
    return true;
}
