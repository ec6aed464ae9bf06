/*
 * Lists every register view's group in one fixed table and finds a group by its view number.
 */
#include <algorithm>
#include <array>

#include "regviews/RegisterMap.h"
#include "regviews/maps/ChipMaps.h"

namespace {

// The 20 in the type is the count of entries listed; adding a group means raising it.
constexpr std::array<const RegisterGroup*, 20> kGroups{
    &maps::k6271Local,   &maps::k6271Pci,     &maps::k6271RunTime,         &maps::k6271Dma,  &maps::kBridgeQueue,
    &maps::k6273Local,   &maps::k6273Pci,     &maps::k6273RunTime,         &maps::k6273Dma,  &maps::kQ620RunTime,
    &maps::kQ620Queue,   &maps::kQ620MemoryController, &maps::kQ620Dma,    &maps::kQ620Local, &maps::kQ620Pci,
    &maps::kQ620Cpu,     &maps::k6275Pci,     &maps::k6275Local,           &maps::k6275ChipSelect, &maps::k6275RunTime,
};

}  // namespace

std::span<const RegisterGroup* const> RegisterGroups() { return kGroups; }

// A linear search that returns the first group whose viewNumber matches, or nullptr when none
// does.
const RegisterGroup* FindRegisterGroup(int viewNumber) {
    const auto found = std::find_if(kGroups.begin(), kGroups.end(),
                                    [viewNumber](const RegisterGroup* group) { return group->viewNumber == viewNumber; });
    return found == kGroups.end() ? nullptr : *found;
}
