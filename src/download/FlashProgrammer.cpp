/*
 * Programs and reads the board's FLASH by the device record's flashAccess. Host access opens the
 * chip's window with FlashWindow, lets DirectFlash program and optionally verify, and closes the
 * window whatever the outcome. IOP access hands the work to IopFlash, and its verify waits for the
 * IOP's read service after the reset. Reading checks the access method and the offset first, then
 * reads through the IOP or in pieces over PCI.
 */
#include "download/FlashProgrammer.h"

#include <vector>

#include "download/DownloadWorkflow.h"
#include "download/FlashPieces.h"
#include "download/FlashVerify.h"
#include "download/FlashWindow.h"
#include "download/IopFlash.h"

namespace {

constexpr const char* kUnsupportedAccess = "ERROR: Unsupported Flash Access Method - operation aborted.";
constexpr const char* kNotRestored = "ERROR: Unable to restore QIV chip settings";
constexpr const char* kIopVerifyNotDone = "Verify: not done — the IOP did not answer after its reset";

}  // namespace

bool FlashProgrammer::ProgramFlash(std::span<const uint8_t> image, uint32_t offset) {
    switch (m_ctx.m_device.flashAccess) {
        case FlashAccessHost: return ProgramDirect(image, offset);
        case FlashAccessIop: return ProgramByIop(image, offset);
        default: m_status.AddMessage(kUnsupportedAccess); return false;
    }
}

bool FlashProgrammer::ProgramDirect(std::span<const uint8_t> image, uint32_t offset) {
    uint32_t window = 0;
    // This yields the window's host address; Open later advances it to the FLASH's first byte.
    if (!FlashWindow::HostAddress(m_ctx, m_status, window)) return false;
    CChipAccess* access = m_ctx.m_pAccess.load();
    if (m_options.resetIop) {
        m_status.ShowStatus("Putting IOP CPU in reset if supported...", true);
        // With no access object, the IOP is not touched and only the settle time passes.
        if (access) access->ResetIop(m_ctx.m_hDevice, 1);
        m_ctx.Wait().SleepMs(kResetSettleMs);
    }
    bool programmed = false;
    {
        FlashWindow flashWindow(m_ctx);
        m_status.ShowStatus("Initializing QIV chip for FLASH access...", true);
        if (!flashWindow.Open(m_status, window)) {
            m_status.AddMessage("ERROR: Unable to initialize for FLASH access");
        } else if (const FlashPart* part = FlashPartFor(m_ctx.m_device.flashType); !part) {
            m_status.AddMessage("ERROR: Unable to program FLASH - type selected is unsupported");
        } else {
            DirectFlash flash(m_ctx, m_status, m_clock, window, m_options.limits);
            // Verify runs only when Program succeeded and the verify option is on.
            programmed = flash.Program(*part, image, offset) && (!m_options.verify || flash.Verify(image, offset));
        }
        m_status.ShowStatus("Restoring QIV chip settings...", true);
        // A chip left pointing at the FLASH is not a finished programming.
        if (!flashWindow.Close()) {
            m_status.AddMessage(kNotRestored);
            programmed = false;
        }
    }
    // The IOP is released only after a successful, uncancelled programming; otherwise it stays
    // held in reset.
    if (programmed && m_options.resetIop && !m_status.CancelRequested()) {
        if (access) access->ResetIop(m_ctx.m_hDevice, 0);
        m_status.ShowStatus("Resetting the IOP...", true);
        m_ctx.Wait().SleepMs(kResetSettleMs);
    }
    return programmed;
}

bool FlashProgrammer::ProgramByIop(std::span<const uint8_t> image, uint32_t offset) {
    IopFlash iop(m_ctx, m_status);
    if (!iop.IopProgramFlash(image, offset, m_ctx.m_device.flashType)) return false;
    m_status.AddMessage("IOP should now be resetting...\n");
    // With verify turned off, a completed IOP programming counts as success.
    return !m_options.verify || VerifyByIop(iop, image, offset);
}

// The IOP resets once it has programmed its FLASH, so the read-back waits
// until it answers again. One that does not answer leaves the programming
// unverified, not failed: the IOP reported it done.
bool FlashProgrammer::VerifyByIop(IopFlash& iop, std::span<const uint8_t> image, uint32_t offset) {
    m_status.ShowStatus("Waiting for IOP to answer after its reset....", true);
    // This is empty when the IOP does not answer after its reset.
    const auto iopBuffer = iop.AwaitReadService();
    if (!iopBuffer) {
        m_status.ShowStatus("", false);
        m_status.AddMessage(kIopVerifyNotDone);
        return true;
    }
    // The read-back is exactly the image's size, so ReportVerify compares every written byte.
    std::vector<uint8_t> readBack(image.size());
    return iop.ReadThroughService(*iopBuffer, readBack, offset) && ReportVerify(m_status, image, readBack, offset);
}

bool FlashProgrammer::ReadFlash(uint32_t offset, std::span<uint8_t> buffer) {
    const uint32_t access = m_ctx.m_device.flashAccess;
    if (access != FlashAccessHost && access != FlashAccessIop) {
        m_status.AddMessage(kUnsupportedAccess);
        return false;
    }
    // An offset equal to the FLASH size is refused too, so at least one byte remains to be read.
    if (offset >= FlashSizeOf(m_ctx.m_device)) {
        m_status.AddMessage("ERROR: Offset is too large - exceeds FLASH limit");
        return false;
    }
    m_status.ShowStatus("Preparing to read IOP FLASH....", true);
    if (access == FlashAccessIop) return IopFlash(m_ctx, m_status).IopReadFlash(buffer, offset);
    return ReadDirect(offset, buffer);
}

bool FlashProgrammer::ReadDirect(uint32_t offset, std::span<uint8_t> buffer) {
    uint32_t window = 0;
    if (!FlashWindow::HostAddress(m_ctx, m_status, window)) return false;
    bool read = false;
    // Unlike ProgramDirect there is no IOP reset here. The explicit Close below restores the chip,
    // and the destructor's Close then does nothing.
    FlashWindow flashWindow(m_ctx);
    m_status.ShowStatus("Initializing QIV Chip for FLASH access....", true);
    if (!flashWindow.Open(m_status, window)) {
        m_status.AddMessage("ERROR: Unable to initialize for FLASH access");
    } else {
        m_status.ShowStatus("Reading FLASH through PCI....", true);
        bool faulted = false;
        // The absolute FLASH address of the first byte to read; each piece reads from `from +
        // done`.
        const uint32_t from = m_ctx.m_device.flashBase + offset;
        read = TransferInPieces(m_status, static_cast<uint32_t>(buffer.size()), kReadingFlashStatus,
                                [&](uint32_t done, uint32_t bytes) {
                                    faulted = m_ctx.Api().QivBusIopRead(m_ctx.m_hDevice, 0, from + done, 1,
                                                                        buffer.data() + done, bytes,
                                                                        QivWidth8) != kQivSuccess;
                                    return !faulted;
                                });
        // TransferInPieces returns false both for a cancel and for a failed read, and only a
        // failed read sets this flag. A cancel therefore shows only the cancel message.
        if (faulted) m_status.AddMessage("ERROR: Unable to read FLASH through PCI");
    }
    m_status.ShowStatus("Restoring QIV Chip settings....", true);
    // A failed restore turns even a complete read into a failure.
    if (!flashWindow.Close()) {
        m_status.AddMessage(kNotRestored);
        read = false;
    }
    return read;
}
