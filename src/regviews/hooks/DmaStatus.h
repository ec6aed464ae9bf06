#pragma once
// A DMA channel's state in words, from the done and enable bits of its
// command/status byte. The two channels of the 6271 and 6273 word two of
// the states slightly differently.

#include <cstdint>
#include <string>

namespace hooks {

constexpr uint32_t kDmaEnableBit = 0;
constexpr uint32_t kDmaStartBit = 1;
constexpr uint32_t kDmaAbortBit = 2;
constexpr uint32_t kDmaClearInterruptBit = 3;
constexpr uint32_t kDmaDoneBit = 4;

std::string Channel0StatusText(uint32_t commandStatus);
std::string Channel1StatusText(uint32_t commandStatus);

}  // namespace hooks
