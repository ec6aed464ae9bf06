#pragma once
// The chip's local space moved onto the FLASH for the host: the space's
// remap register pointed at the FLASH base and, on the bridges, the local
// bus set to 8 bits (and big-endian byte lanes for a big-endian CPU). The
// registers it changes are saved first and put back when the window closes,
// which the destructor does too, so that every way out of a FLASH operation
// (failure, cancel, time-out, exception) leaves the chip as it was.

#include <cstdint>
#include <utility>
#include <vector>

#include "access/DeviceContext.h"
#include "serial/TransferStatus.h"

class FlashWindow {
public:
    explicit FlashWindow(DeviceContext& ctx) : m_ctx(ctx) {}
    ~FlashWindow() { Close(); }
    FlashWindow(const FlashWindow&) = delete;
    FlashWindow& operator=(const FlashWindow&) = delete;

    // The host address of the chip's FLASH window, from the device library;
    // false (with the message) when the library does not give it.
    static bool HostAddress(DeviceContext& ctx, TransferStatus& status, uint32_t& address);

    // Points the window at the FLASH; `address` (the window's host address)
    // moves to the FLASH's first byte. Failures are reported to `status`.
    // Registers already changed are put back by Close even when this fails.
    bool Open(TransferStatus& status, uint32_t& address);
    // Puts the saved registers back; nothing the second time. False when
    // the library refused one of the writes (each is still tried).
    bool Close();

private:
    uint32_t Read(uint32_t offset) const;
    void Change(uint32_t offset, uint32_t saved, uint32_t value);

    DeviceContext& m_ctx;
    std::vector<std::pair<uint32_t, uint32_t>> m_saved;  // offset, value before the window opened
};
