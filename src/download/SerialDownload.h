#pragma once
// Download over the serial link: the mailbox requests that tell the
// board's monitor what comes, the IOP reset, and the compressed binary sent
// with XModem. Each step's failure is one line in the message list. Cancel
// is honoured before the board is touched, during the pause after the reset
// and while the board's start is awaited.

#include <cstdint>
#include <span>

#include "access/DeviceContext.h"
#include "serial/SerialChipAccess.h"
#include "serial/TransferStatus.h"
#include "serial/XmodemClock.h"

struct SerialDownloadTiming {
    static constexpr unsigned kRamResetPauseMs = 3000;
    static constexpr unsigned kFlashResetPauseMs = 2000;
};

class SerialDownloader {
public:
    SerialDownloader(DeviceContext& ctx, CSerialChipAccess& link, TransferStatus& status, XmodemClock& clock)
        : m_ctx(ctx), m_link(link), m_status(status), m_clock(clock) {}

    // The compressed image into the board's RAM, started at `entryPoint`.
    bool DownloadRam(std::span<const uint8_t> image, uint32_t entryPoint);
    // The compressed image into the FLASH at `flashOffset`; its first word
    // is replaced by the address the monitor stages FLASH images at.
    bool DownloadFlash(std::span<const uint8_t> image, uint32_t flashOffset);

private:
    bool WriteMailbox(uint32_t mailbox, uint32_t value);
    bool ResetIop();
    bool Send(std::span<const uint8_t> image);

    DeviceContext& m_ctx;
    CSerialChipAccess& m_link;
    TransferStatus& m_status;
    XmodemClock& m_clock;
};
