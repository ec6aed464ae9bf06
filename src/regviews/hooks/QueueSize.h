#pragma once
// The messaging queue's geometry in words, from its configuration register.

#include <cstdint>
#include <string>

namespace hooks {

// 6271 and 6273: bits 5:1 of the messaging unit configuration register.
std::string BridgeQueueSizeText(uint32_t configuration);
// Q620: bits 3:1 of the messaging queue configuration register.
std::string Q620QueueSizeText(uint32_t configuration);

}  // namespace hooks
