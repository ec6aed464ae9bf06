/*
 * Downloads an image to the IOP's RAM over PCI in three steps. First a mailbox handshake brackets
 * an IOP reset: the announce word goes in before the reset, and the ready word is polled for after
 * it. Then one bus write puts the whole image at its load address. Last, the entry point and the
 * start word are written. A failure at any step adds one line and returns false without undoing
 * earlier steps.
 */
#include "download/PciDownload.h"

#include "download/FlashPieces.h"
#include "download/MonitorMailboxes.h"

namespace mb = monitor_mailbox;

namespace {

enum class HandshakeResult { Ready, Failed, Cancelled };

// The user may give up on a slow monitor: Cancel is looked at after every poll's pause.
HandshakeResult Handshake(DeviceContext& ctx, TransferStatus& status) {
    // Polls up to 41 times at 200 ms, about 8.2 s, pausing before each check. A cancel seen after
    // a pause wins over a ready answer in that same poll.
    QivApi& api = ctx.Api();
    if (api.QivRegisterMailboxWrite(ctx.m_hDevice, mb::kPciHandshake, mb::kPciAnnounce) != kQivSuccess)
        return HandshakeResult::Failed;
    // With no access object, the handshake fails just as a refused reset does.
    CChipAccess* access = ctx.m_pAccess.load();
    if (!access || access->ResetIop(ctx.m_hDevice, 0) != kAccessSuccess) return HandshakeResult::Failed;
    for (unsigned poll = 0; poll < PciDownloadTiming::kPolls; ++poll) {
        ctx.Wait().SleepMs(PciDownloadTiming::kPollMs);
        if (UserCancelled(status)) return HandshakeResult::Cancelled;
        if (api.QivRegisterMailboxRead(ctx.m_hDevice, mb::kPciHandshake, nullptr) == mb::kPciReady)
            return HandshakeResult::Ready;
    }
    return HandshakeResult::Failed;
}

}  // namespace

bool PciDownloadRam(DeviceContext& ctx, TransferStatus& status, std::span<const uint8_t> image, uint32_t loadAddress,
                    uint32_t entryPoint) {
    status.ShowStatus("PCI download to RAM: Waiting till IOP is ready ....", true);
    if (UserCancelled(status)) return false;  // the board is not touched yet
    switch (Handshake(ctx, status)) {
        case HandshakeResult::Ready: break;
        case HandshakeResult::Cancelled: return false;
        case HandshakeResult::Failed: status.AddMessage("ERROR: Unable to execute PCI download protocol."); return false;
    }

    status.ShowStatus("Downloading data to IOP RAM....", true);
    QivApi& api = ctx.Api();
    // Progress goes from zero straight to full around the single bus write, with no updates in
    // between.
    status.ShowProgress(0, image.size());
    if (api.QivBusIopWrite(ctx.m_hDevice, 0, loadAddress, 1, image.data(), static_cast<uint32_t>(image.size()),
                           QivWidth32) != kQivSuccess) {
        status.AddMessage("ERROR: PCI data download failed");
        return false;
    }
    status.ShowProgress(image.size(), image.size());

    status.ShowStatus("Starting IOP RAM Application....", true);
    // The entry point is written before the start word. The || stops at the first failed write, so
    // the start word is never sent after a failed entry-point write.
    if (api.QivRegisterMailboxWrite(ctx.m_hDevice, mb::kPciEntryPoint, entryPoint) != kQivSuccess ||
        api.QivRegisterMailboxWrite(ctx.m_hDevice, mb::kPciHandshake, mb::kPciStart) != kQivSuccess) {
        status.AddMessage("ERROR: Unable to start the RAM application");
        return false;
    }
    return true;
}
