#pragma once
// FLASH programming and reading by the IOP's resident monitor: the host
// asks for the service through mailbox 5 and a doorbell, copies the image
// into the buffer the IOP names (or copies the FLASH contents out of it),
// and waits for the IOP's completion word. Waits go through the context's
// sleeper, so tests need not wait the 128 seconds of a dead service.

#include <cstdint>
#include <optional>
#include <span>

#include "access/DeviceContext.h"
#include "download/PciDownload.h"
#include "serial/TransferStatus.h"

struct IopFlashTiming {
    static constexpr unsigned kRequestRounds = 3;
    static constexpr unsigned kAnswerPolls = 5;
    static constexpr unsigned kAnswerPollMs = 100;
    static constexpr unsigned kProgramPolls = 128;
    static constexpr unsigned kProgramPollMs = 1000;
    static constexpr unsigned kReadPolls = 128;
    static constexpr unsigned kReadPollMs = 200;
    // An IOP that resets after programming is waited for as a PCI download
    // waits for the monitor after its reset.
    static constexpr unsigned kRestartPolls = PciDownloadTiming::kPolls;
    static constexpr unsigned kRestartPollMs = PciDownloadTiming::kPollMs;
};

class IopFlash {
public:
    IopFlash(DeviceContext& ctx, TransferStatus& status) : m_ctx(ctx), m_status(status) {}

    // The IOP's buffer address, or nothing when it does not answer.
    std::optional<uint32_t> IopRequest(uint32_t doorbellCode);
    bool IopProgramFlash(std::span<const uint8_t> image, uint32_t offset, uint32_t flashType);
    bool IopReadFlash(std::span<uint8_t> buffer, uint32_t offset);
    // Asks for the reading service until the IOP answers, as long as an IOP
    // takes to come back from a reset; its buffer address, or nothing.
    // Reports nothing.
    std::optional<uint32_t> AwaitReadService();
    // Reads the FLASH through a reading service that has answered with its buffer.
    bool ReadThroughService(uint32_t iopBuffer, std::span<uint8_t> buffer, uint32_t offset);

private:
    uint32_t Mailbox(uint32_t n) const;
    void SetMailbox(uint32_t n, uint32_t value) const;
    enum class Completion : uint8_t { Done, Cancelled, TimedOut };
    // Polls the completion word; a `cancellable` wait also handles events and Cancel.
    Completion WaitForCompletion(unsigned polls, unsigned pollMs, bool cancellable) const;

    DeviceContext& m_ctx;
    TransferStatus& m_status;
};
