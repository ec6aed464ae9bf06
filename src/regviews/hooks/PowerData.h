#pragma once
// The 6275 run-time view's two hidden values, assembled from the
// power-management control/status register of configuration space: the
// data byte and the data scale, each moved to the slot of the data select
// that read them.

#include <cstdint>

class RegisterCopy;

namespace hooks {

constexpr uint32_t kPowerManagementCsr = 0x44;  // configuration offset

uint32_t HiddenPowerData(const RegisterCopy& copy);
uint32_t HiddenPowerScale(const RegisterCopy& copy);

}  // namespace hooks
