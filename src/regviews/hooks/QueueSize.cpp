/*
 * Turns a queue configuration value into its size text. The bridge form masks bits 5:1 and looks
 * for an exact match in a five-entry table, so only a single set bit gives a size. The Q620 form
 * masks bits 3:1 and indexes an eight-entry table directly.
 */
#include "regviews/hooks/QueueSize.h"

#include <array>
#include <string_view>

namespace hooks {
namespace {

constexpr uint32_t kBridgeSizeBits = 0x3E;
constexpr uint32_t kQ620SizeBits = 0x0E;

struct SizeText {
    uint32_t code;
    std::string_view text;
};

// The bridges' code is one bit of five; any other pattern has no size.
constexpr std::array<SizeText, 5> kBridgeSizes{{
    {0x02, " 4K Max Entries, 16 KB FIFO SIZE,  64 KB FIFO MEM"},
    {0x04, " 8K Max Entries, 32 KB FIFO SIZE, 128 KB FIFO MEM"},
    {0x08, "16K Max Entries, 64 KB FIFO SIZE, 256 KB FIFO MEM"},
    {0x10, "32K Max Entries, 128 KB FIFO SIZE, 512 KB FIFO MEM"},
    {0x20, "64K Max Entries, 256 KB FIFO SIZE, 1 MB FIFO MEM"},
}};

// Every code of the Q620's three bits has a size, in code order.
constexpr std::array<std::string_view, 8> kQ620Sizes{
    "128 Max Entries, 512 KB Queue Size,  2 KB Queue Memory",
    "512 Max Entries, 2 KB Queue Size, 8 KB Queue Memory",
    "2K Max Entries, 8 KB Queue Size, 32 KB Queue Memory",
    "4K Max Entries, 16 KB Queue Size, 64 KB Queue Memory",
    "8K Max Entries, 32 KB Queue Size, 128 KB Queue Memory",
    "16K Max Entries, 64 KB Queue Size, 256 KB Queue Memory",
    "32K Max Entries, 128 KB Queue Size, 512 KB Queue Memory",
    "64K Max Entries, 256 KB Queue Size, 1 MB Queue Memory",
};

}  // namespace

std::string BridgeQueueSizeText(uint32_t configuration) {
    // Bit 0 and the bits above 5 are dropped first. So 0x05 gives code 0x04 (8K entries), while
    // 0x06 matches no entry and falls through to Size Unknown.
    const uint32_t code = configuration & kBridgeSizeBits;
    for (const SizeText& size : kBridgeSizes)
        if (size.code == code) return std::string(size.text);
    return "Size Unknown";
}

// Shifting out bit 0 gives an index from 0 to 7, which is always inside the table. For example,
// 0x0B masks to 0x0A and shifts to 5, the 16K entry.
std::string Q620QueueSizeText(uint32_t configuration) { return std::string(kQ620Sizes[(configuration & kQ620SizeBits) >> 1]); }

}  // namespace hooks
