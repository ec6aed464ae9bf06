/*
 * Tests the host window map, which assigns each mapped target a range of host addresses and sends
 * loads and stores of 1-, 2- or 4-byte units to the target whose range holds the address.
 * BufferTarget puts a little-endian byte vector behind a window so the tests can look at the exact
 * bytes written. The tests cover runs of units cut at a window's end, faults at or across window
 * bounds, reuse of the space of an unmapped window, pinned windows that address by offset, and a
 * host space too full for another window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "access/HostWindowMap.h"

namespace {

// Plain memory behind a window, little-endian units.
class BufferTarget : public HostWindowTarget {
public:
    explicit BufferTarget(size_t size) : bytes(size) {}
    // Builds the value from the highest byte downwards, so the lowest offset is least significant:
    // width 2 at offset 4 holding 04 05 gives 0x0504. Nothing here checks the offset against the
    // vector; the map must keep units in range.
    bool Load(uint32_t offset, int width, uint32_t& value) override {
        value = 0;
        for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<uint32_t>(i)];
        return true;
    }
    bool Store(uint32_t offset, int width, uint32_t value) override {
        for (int i = 0; i < width; ++i) bytes[offset + static_cast<uint32_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        return true;
    }
    std::vector<uint8_t> bytes;
};

TEST(HostWindowMap, ARunOfUnitsStopsAtItsWindowsEnd) {
    HostWindowMap map;
    auto a = std::make_shared<BufferTarget>(0x10);
    const auto base = map.Map(0x10, a);
    ASSERT_TRUE(base);
    for (uint8_t i = 0; i < 0x10; ++i) a->bytes[i] = i;

    uint32_t values[8] = {};
    // From offset 4, two-byte units fit up to offset 0xE, so six of the eight requested are
    // loaded; a run starting at the window's end loads none, and neither does width 3.
    EXPECT_EQ(map.LoadUnits(*base + 4, 2, 8, values), 6u);
    EXPECT_EQ(values[0], 0x0504u);
    EXPECT_EQ(values[5], 0x0F0Eu);
    EXPECT_EQ(map.LoadUnits(*base + 0x10, 1, 8, values), 0u);
    EXPECT_EQ(map.LoadUnits(*base, 3, 1, values), 0u);
}

TEST(HostWindowMap, LoadsAndStoresReachTheOwningWindow) {
    HostWindowMap map;
    auto a = std::make_shared<BufferTarget>(0x100);
    auto b = std::make_shared<BufferTarget>(0x10);
    const auto baseA = map.Map(0x100, a);
    const auto baseB = map.Map(0x10, b);
    ASSERT_TRUE(baseA && baseB);
    EXPECT_NE(*baseA, *baseB);

    // A four-byte store at 0xFC fills the window's last four bytes, lowest byte first.
    ASSERT_TRUE(map.Store(*baseA + 0xFC, 4, 0xA1B2C3D4));
    EXPECT_EQ(a->bytes[0xFC], 0xD4);
    ASSERT_TRUE(map.Store(*baseB + 1, 2, 0xBEEF));
    uint32_t value = 0;
    ASSERT_TRUE(map.Load(*baseB, 4, value));
    // 0xBEEF stored at offset 1 puts EF at byte 1 and BE at byte 2, so a four-byte load from
    // offset 0 gives 0x00BEEF00.
    EXPECT_EQ(value, 0x00BEEF00u);
}

TEST(HostWindowMap, AccessesOutsideEveryWindowFault) {
    HostWindowMap map;
    const auto base = map.Map(0x100, std::make_shared<BufferTarget>(0x100));
    ASSERT_TRUE(base);
    uint32_t value = 0;
    struct Case {
        uint32_t address;
        int width;
    };
    // In turn: below every window, one byte before the base, four bytes from 0xFE crossing the
    // end, one past the end, four bytes at the top of the address space where the sum would wrap,
    // and width 3, an unsupported width.
    for (const Case c : {Case{0, 1}, Case{*base - 1, 1}, Case{*base + 0xFE, 4}, Case{*base + 0x100, 1},
                         Case{0xFFFFFFFF, 4}, Case{*base, 3}}) {
        EXPECT_FALSE(map.Load(c.address, c.width, value)) << std::hex << c.address << " width " << c.width;
        EXPECT_FALSE(map.Store(c.address, c.width, 0)) << std::hex << c.address;
    }
    EXPECT_TRUE(map.Load(*base + 0xFC, 4, value));
}

TEST(HostWindowMap, UnmappedWindowFaultsAndItsSpaceIsReused) {
    HostWindowMap map;
    const auto first = map.Map(0x1000, std::make_shared<BufferTarget>(0x1000));
    ASSERT_TRUE(first);
    map.Unmap(*first);
    uint32_t value = 0;
    EXPECT_FALSE(map.Load(*first, 1, value));
    const auto again = map.Map(0x1000, std::make_shared<BufferTarget>(0x1000));
    ASSERT_TRUE(again);
    // Unmapping frees the range, so a window of the same size is placed at the same base again.
    EXPECT_EQ(*again, *first);
}

TEST(HostWindowMap, APinnedWindowKeepsToItsBoundsAndStoresARunInOrder) {
    HostWindowMap map;
    auto a = std::make_shared<BufferTarget>(0x10);
    const auto base = map.Map(0x10, a);
    ASSERT_TRUE(base);
    // Pin takes a host address and fails one byte past the window; offsets used through the pinned
    // window count from its base.
    EXPECT_FALSE(map.Pin(*base + 0x10));
    const auto pinned = map.Pin(*base + 4);
    ASSERT_TRUE(pinned);
    EXPECT_EQ(pinned->Base(), *base);

    // Stops at the first unit outside; the same offset stored twice keeps the later value.
    const std::vector<UnitStore> run{{2, 0x11}, {0xF, 0x22}, {2, 0x33}, {0x10, 0x44}, {3, 0x55}};
    // Units of width 1 go to offsets 2, 0xF and 2 again, then offset 0x10 stops the run with three
    // stored, so offset 3 never receives 0x55.
    EXPECT_EQ(pinned->StoreEach(1, run), 3u);
    EXPECT_EQ(a->bytes[2], 0x33);
    EXPECT_EQ(a->bytes[0xF], 0x22);
    EXPECT_EQ(a->bytes[3], 0);
    uint32_t value = 0;
    EXPECT_FALSE(pinned->Load(0xE, 4, value));
    EXPECT_FALSE(pinned->Store(0xFFFFFFFF, 1, 0));
    EXPECT_TRUE(pinned->Load(0xC, 4, value));
    // Bytes 0xC to 0xF hold 00 00 00 22, read little-endian as 0x22000000.
    EXPECT_EQ(value, 0x22000000u);

    // The pinned window keeps its own hold on the target, so stores through it still land after
    // the map has dropped the range.
    map.Unmap(*base);  // the pinned window still reaches its target
    EXPECT_TRUE(pinned->Store(0, 1, 0x66));
    EXPECT_EQ(a->bytes[0], 0x66);
}

TEST(HostWindowMap, FullHostSpaceRefusesAnotherWindow) {
    HostWindowMap map;
    // Once a 0xC0000000-byte window is placed, a window of 0x40000000 bytes, or even one of size
    // 0, is refused.
    EXPECT_TRUE(map.Map(0xC0000000, std::make_shared<BufferTarget>(1)).has_value());
    EXPECT_FALSE(map.Map(0x40000000, std::make_shared<BufferTarget>(1)).has_value());
    EXPECT_FALSE(map.Map(0, std::make_shared<BufferTarget>(1)).has_value());
}

}  // namespace
