#include "memory/SerialAddressLimit.h"

#include <array>

#include "access/ChipFacts.h"
#include "access/ReferenceBoards.h"

namespace {

struct SerialAddressLimit {
    ChipType chip;
    uint32_t highestAddress;
};

// Further members of the IOP family join here as their limits become known.
constexpr std::array<SerialAddressLimit, 1> kLimits{{
    {ChipQ620, 0x01FFFEFF},
}};

// A board carries `chip` when it reports the chip's own device ID or that of
// a reference board built on it.
bool Carries(uint32_t deviceId, ChipType chip) {
    if (const ChipFacts* facts = FactsOf(chip); facts && deviceId == facts->typeCode) return true;
    for (const ReferenceBoard& board : ReferenceBoards())
        if (board.deviceId == deviceId && board.chipType == static_cast<uint32_t>(chip)) return true;
    return false;
}

}  // namespace

bool SerialAddressAllowed(uint32_t deviceId, uint32_t address) {
    for (const SerialAddressLimit& limit : kLimits)
        if (Carries(deviceId, limit.chip)) return address <= limit.highestAddress;
    return true;
}
