/*
 * Rebuilds the 6275's two hidden run-time values from one power-management control/status dword.
 * The data select field picks one of four slots. The data byte is then shifted by eight bits per
 * slot and the two-bit scale by two bits per slot. Selects other than 0, 3, 4 and 7 give zero.
 */
#include "regviews/hooks/PowerData.h"

#include <optional>

#include "regviews/RegisterCopy.h"

namespace hooks {
namespace {

constexpr Part kDataSelect{9, 4};
constexpr Part kDataScale{13, 2};
constexpr Part kData{24, 8};
constexpr uint32_t kScaleBits = 2;
constexpr uint32_t kDataBits = 8;

// Data selects 0, 3, 4 and 7 fill the four slots; the others none.
std::optional<uint32_t> SlotOf(uint32_t dataSelect) {
    switch (dataSelect) {
        case 0: return 0;
        case 3: return 1;
        case 4: return 2;
        case 7: return 3;
        default: return std::nullopt;
    }
}

uint32_t Csr(const RegisterCopy& copy) { return copy.Get(RegisterSpace::PciConfig, kPowerManagementCsr); }

}  // namespace

uint32_t HiddenPowerData(const RegisterCopy& copy) {
    const uint32_t csr = Csr(copy);
    const auto slot = SlotOf(kDataSelect.Of(csr));
    // Select 4 is slot 2, so a data byte of 0x5A becomes 0x5A << 16 = 0x005A0000, and a scale of 3
    // becomes 3 << 4 = 0x30.
    return slot ? kData.Of(csr) << (kDataBits * *slot) : 0;
}

uint32_t HiddenPowerScale(const RegisterCopy& copy) {
    const uint32_t csr = Csr(copy);
    const auto slot = SlotOf(kDataSelect.Of(csr));
    return slot ? kDataScale.Of(csr) << (kScaleBits * *slot) : 0;
}

}  // namespace hooks
