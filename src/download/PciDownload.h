#pragma once
// Download to the IOP's RAM through the PCI bus: the mailbox handshake with
// the board's monitor around an IOP reset, the image written at its load
// address, then the entry point and the start request. Each step's failure
// is one line in the message list; nothing is undone. Cancel is honoured
// before the board is touched and after every poll of the monitor's answer.

#include <cstdint>
#include <span>

#include "access/DeviceContext.h"
#include "serial/TransferStatus.h"

struct PciDownloadTiming {
    static constexpr unsigned kPollMs = 200;
    static constexpr unsigned kPolls = 41;
};

bool PciDownloadRam(DeviceContext& ctx, TransferStatus& status, std::span<const uint8_t> image, uint32_t loadAddress,
                    uint32_t entryPoint);
