#pragma once
// Writing and reading the board's FLASH in PCI mode, by the way the device
// record names: the host through the chip's FLASH window, or the IOP's
// FLASH service. Programming is checked by reading the range back unless
// the caller turns that off; after the IOP's own programming, once the IOP
// answers again after the reset that follows it.

#include <cstdint>
#include <span>

#include "access/DeviceContext.h"
#include "download/DirectFlash.h"
#include "serial/TransferStatus.h"

class IopFlash;

struct FlashOptions {
    bool resetIop = true;  // hold the IOP in reset while the host programs, restart it afterwards
    bool verify = true;
    FlashTimeLimits limits;
};

class FlashProgrammer {
public:
    static constexpr unsigned kResetSettleMs = 1000;

    FlashProgrammer(DeviceContext& ctx, TransferStatus& status, FlashClock clock, FlashOptions options = {})
        : m_ctx(ctx), m_status(status), m_clock(std::move(clock)), m_options(options) {}

    bool ProgramFlash(std::span<const uint8_t> image, uint32_t offset);
    // Fills `buffer` (FLASH size − offset bytes) from `offset`.
    bool ReadFlash(uint32_t offset, std::span<uint8_t> buffer);

private:
    bool ProgramDirect(std::span<const uint8_t> image, uint32_t offset);
    bool ProgramByIop(std::span<const uint8_t> image, uint32_t offset);
    bool VerifyByIop(IopFlash& iop, std::span<const uint8_t> image, uint32_t offset);
    bool ReadDirect(uint32_t offset, std::span<uint8_t> buffer);

    DeviceContext& m_ctx;
    TransferStatus& m_status;
    FlashClock m_clock;
    FlashOptions m_options;
};
