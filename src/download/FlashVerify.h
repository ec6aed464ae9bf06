#pragma once
// The check after programming: what was read back against what was
// written. "Verify: OK" with the range's CRC-32, or the first difference.

#include <cstdint>
#include <span>

#include "serial/TransferStatus.h"

bool ReportVerify(TransferStatus& status, std::span<const uint8_t> written, std::span<const uint8_t> readBack,
                  uint32_t offset);
