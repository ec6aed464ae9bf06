// Runs of units read from the local bus in one call agree with reading them
// one at a time, across device boundaries, gaps and the end of the space.

#include "sim/SimLocalBus.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::shared_ptr<SimRam> PatternedRam(uint32_t size, uint8_t seed) {
    auto ram = std::make_shared<SimRam>(size);
    for (uint32_t i = 0; i < size; ++i) ram->SetByte(i, static_cast<uint8_t>(seed + 37 * i));
    return ram;
}

TEST(SimLocalBus, ReadingARunMatchesReadingUnitByUnit) {
    SimLocalBus bus;
    ASSERT_TRUE(bus.Attach(0x1000, 0x20, PatternedRam(0x20, 1)));
    // A latch that answers bytes only, then RAM right after it, then a gap.
    ASSERT_TRUE(bus.Attach(0x1020, 1, std::make_shared<SimHoldLatch>()));
    ASSERT_TRUE(bus.Attach(0x1021, 0x1F, PatternedRam(0x1F, 2)));
    ASSERT_TRUE(bus.Attach(0xFFFFFFF0, 0x10, PatternedRam(0x10, 3)));

    for (const int width : {1, 2, 4}) {
        for (const uint32_t start : {0x1000u, 0x1003u, 0x1018u, 0x101Fu, 0x1020u, 0x1021u, 0x1030u, 0xFFFFFFF0u, 0xFFFFFFF3u}) {
            constexpr size_t kCount = 40;
            std::vector<uint32_t> oneByOne;
            for (uint32_t address = start, value = 0; oneByOne.size() < kCount && bus.Read(address, width, value);
                 address += static_cast<uint32_t>(width))
                oneByOne.push_back(value);
            std::vector<uint32_t> run(kCount, 0xDEADBEEF);
            const size_t read = bus.ReadUnits(start, width, kCount, run.data());
            run.resize(read);
            EXPECT_EQ(run, oneByOne) << "width " << width << " from " << std::hex << start;
        }
    }
}

TEST(SimLocalBus, ReadsNoRunOfAnOddWidth) {
    SimLocalBus bus;
    ASSERT_TRUE(bus.Attach(0, 0x10, PatternedRam(0x10, 0)));
    uint32_t values[4] = {};
    EXPECT_EQ(bus.ReadUnits(0, 3, 4, values), 0u);
}

}  // namespace
