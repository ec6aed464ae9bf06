/*
 * Drives the IOP's FLASH service through mailbox registers and doorbells. IopRequest rings a
 * doorbell with the request word until the IOP answers with its buffer address. Programming then
 * copies the image into that buffer over PCI, sets offset, count and type, and rings the same
 * doorbell. Reading sets offset and count, rings, and copies the data out of the buffer
 * afterwards. Every wait sleeps on the context's sleeper between mailbox reads, and each failure
 * adds one message line to the status object.
 */
#include "download/IopFlash.h"

#include "access/ChipFacts.h"
#include "download/FlashPieces.h"
#include "download/MonitorMailboxes.h"

namespace fs = monitor_mailbox::flash_service;

uint32_t IopFlash::Mailbox(uint32_t n) const { return m_ctx.Api().QivRegisterMailboxRead(m_ctx.m_hDevice, n, nullptr); }

void IopFlash::SetMailbox(uint32_t n, uint32_t value) const {
    m_ctx.Api().QivRegisterMailboxWrite(m_ctx.m_hDevice, n, value);
}

// Each round rewrites the request word and rings the doorbell, then makes up to kAnswerPolls
// checks with a pause after each miss. That gives 3 rounds × 5 × 100 ms, about 1.5 s, before
// giving up.
std::optional<uint32_t> IopFlash::IopRequest(uint32_t doorbellCode) {
    for (unsigned round = 0; round < IopFlashTiming::kRequestRounds; ++round) {
        // The request and the IOP's answer share mailbox 5, so the request is written again each
        // round.
        SetMailbox(fs::kRequestMailbox, fs::kRequest);
        m_ctx.Api().QivRegisterDoorbellSet(m_ctx.m_hDevice, doorbellCode);
        for (unsigned poll = 0; poll < IopFlashTiming::kAnswerPolls; ++poll) {
            if (Mailbox(fs::kRequestMailbox) == fs::kAnswer) return Mailbox(fs::kBufferMailbox);
            m_ctx.Wait().SleepMs(IopFlashTiming::kAnswerPollMs);
        }
    }
    // A doorbell still ringing means nobody on the board takes requests.
    const ChipFacts* facts = FactsOf(static_cast<ChipType>(m_ctx.m_device.chipType));
    // The extra line appears only when the chip's facts name a PCI-to-local doorbell register and
    // it still reads nonzero. An unknown chip, or one without that register, adds nothing here.
    if (facts && facts->pciToLocalDoorbell &&
        m_ctx.Api().QivRegisterRead(m_ctx.m_hDevice, *facts->pciToLocalDoorbell, nullptr) != 0)
        m_status.AddMessage("ERROR: IOP is not responding");
    return std::nullopt;
}

// The pause comes before each look, so programming's 128 polls of 1000 ms wait up to about 128 s.
// Cancel is checked only after a look that missed the done word, so a finished job is never
// reported as cancelled.
IopFlash::Completion IopFlash::WaitForCompletion(unsigned polls, unsigned pollMs, bool cancellable) const {
    for (unsigned poll = 0; poll < polls; ++poll) {
        m_ctx.Wait().SleepMs(pollMs);
        if (Mailbox(fs::kCompletionMailbox) == fs::kDone) return Completion::Done;
        if (cancellable && UserCancelled(m_status)) return Completion::Cancelled;
    }
    return Completion::TimedOut;
}

bool IopFlash::IopProgramFlash(std::span<const uint8_t> image, uint32_t offset, uint32_t flashType) {
    m_status.ShowStatus("Verifying IOP supports local FLASH programming....", true);
    const auto buffer = IopRequest(fs::kProgramDoorbell);
    if (!buffer) {
        m_status.AddMessage("ERROR: IOP does not support local FLASH programming");
        m_status.ShowStatus("", false);
        return false;
    }
    m_status.ShowStatus("Transferring data to IOP memory....", true);
    const auto length = static_cast<uint32_t>(image.size());
    if (m_ctx.Api().QivBusIopWrite(m_ctx.m_hDevice, 0, *buffer, 1, image.data(), length, QivWidth32) != kQivSuccess) {
        m_status.AddMessage("ERROR: Unable to transfer data to IOP through PCI");
        m_status.ShowStatus("", false);
        return false;
    }
    m_status.ShowStatus("Waiting for IOP to perform FLASH write....", true);
    // The parameters go in only after the image sits in the IOP buffer, and the doorbell is rung
    // last. Count and the completion word share mailbox 6, and offset and the result share mailbox
    // 5.
    SetMailbox(fs::kOffsetMailbox, offset);
    SetMailbox(fs::kCountMailbox, length);
    SetMailbox(fs::kTypeMailbox, flashType);
    m_ctx.Api().QivRegisterDoorbellSet(m_ctx.m_hDevice, fs::kProgramDoorbell);
    // The IOP is writing its FLASH: no stopping it half way.
    const bool finished =
        WaitForCompletion(IopFlashTiming::kProgramPolls, IopFlashTiming::kProgramPollMs, false) == Completion::Done;
    // The status line is blanked whether or not the IOP finished, ahead of both failure checks.
    m_status.ShowStatus("", false);
    if (!finished) {
        m_status.AddMessage("ERROR: Timed out waiting for IOP to finish FLASH write");
        return false;
    }
    // After completion, mailbox 5, which carried the offset, holds the IOP's result, and zero
    // means success.
    if (Mailbox(fs::kResultMailbox) != fs::kSuccess) {
        m_status.AddMessage("ERROR: IOP reported an error while programming FLASH");
        return false;
    }
    return true;
}

bool IopFlash::IopReadFlash(std::span<uint8_t> buffer, uint32_t offset) {
    m_status.ShowStatus("Verifying IOP supports local FLASH reading....", true);
    const auto iopBuffer = IopRequest(fs::kReadDoorbell);
    if (!iopBuffer) {
        m_status.AddMessage("ERROR: IOP does not support local FLASH reading");
        m_status.ShowStatus("", false);
        return false;
    }
    return ReadThroughService(*iopBuffer, buffer, offset);
}

// Unlike IopRequest, every poll rewrites the request and rings before one check. It makes 41 polls
// of 200 ms, about 8.2 s, and reports nothing on failure.
std::optional<uint32_t> IopFlash::AwaitReadService() {
    for (unsigned poll = 0; poll < IopFlashTiming::kRestartPolls; ++poll) {
        SetMailbox(fs::kRequestMailbox, fs::kRequest);
        m_ctx.Api().QivRegisterDoorbellSet(m_ctx.m_hDevice, fs::kReadDoorbell);
        m_ctx.Wait().SleepMs(IopFlashTiming::kRestartPollMs);
        if (Mailbox(fs::kRequestMailbox) == fs::kAnswer) return Mailbox(fs::kBufferMailbox);
    }
    return std::nullopt;
}

bool IopFlash::ReadThroughService(uint32_t iopBuffer, std::span<uint8_t> buffer, uint32_t offset) {
    const auto length = static_cast<uint32_t>(buffer.size());
    m_status.ShowStatus("Waiting for IOP to perform FLASH read....", true);
    SetMailbox(fs::kOffsetMailbox, offset);
    SetMailbox(fs::kCountMailbox, length);
    m_ctx.Api().QivRegisterDoorbellSet(m_ctx.m_hDevice, fs::kReadDoorbell);
    // This wait may be cancelled: a cancel returns false without a message, while a timeout adds
    // one.
    switch (WaitForCompletion(IopFlashTiming::kReadPolls, IopFlashTiming::kReadPollMs, true)) {
        case Completion::Done: break;
        case Completion::Cancelled: return false;
        case Completion::TimedOut: m_status.AddMessage("ERROR: Timed out waiting for IOP to finish FLASH read"); return false;
    }
    if (Mailbox(fs::kResultMailbox) != fs::kSuccess) {
        m_status.AddMessage("ERROR: IOP reported an error while reading FLASH");
        return false;
    }
    m_status.ShowStatus("Reading FLASH data from IOP local memory....", true);
    bool faulted = false;
    // Each piece copies from iopBuffer + done into buffer + done. Because faulted records only a
    // failed bus read, any other false result of TransferInPieces adds no PCI message.
    const bool read = TransferInPieces(m_status, length, kReadingFlashStatus, [&](uint32_t done, uint32_t bytes) {
        faulted = m_ctx.Api().QivBusIopRead(m_ctx.m_hDevice, 0, iopBuffer + done, 1, buffer.data() + done, bytes,
                                            QivWidth32) != kQivSuccess;
        return !faulted;
    });
    if (faulted) {
        m_status.AddMessage("ERROR: Unable to transfer data from IOP through PCI");
        m_status.ShowStatus("", false);
    }
    return read;
}
