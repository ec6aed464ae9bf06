/*
 * Downloads an image to the IOP over a serial link. The request and its arguments are written into
 * mailbox registers through the link, the IOP is reset, and after a pause the image goes out by
 * XMODEM. A RAM download sends the image as given. A FLASH download sends a copy whose first word
 * is replaced by the link's FLASH download word, and it announces the length word read from that
 * copy. Cancel is checked before the board is touched and during the pause after the reset.
 */
#include "download/SerialDownload.h"

#include <vector>

#include "access/ChipWindowLayout.h"
#include "download/CancellableWait.h"
#include "download/CompressedImage.h"
#include "download/FlashPieces.h"
#include "download/MonitorMailboxes.h"
#include "download/WordOrder.h"
#include "serial/XmodemSender.h"

namespace mb = monitor_mailbox;

namespace {

constexpr const char* kProtocolFailed = "ERROR: Unable to execute Serial download protocol.";
// Byte offset of the length word in the staged image, read after the first word has been replaced.
constexpr size_t kLengthWordOffset = 4;

}  // namespace

bool SerialDownloader::DownloadRam(std::span<const uint8_t> image, uint32_t entryPoint) {
    m_status.ShowStatus("Initiating Serial download to IOP RAM....", true);
    if (UserCancelled(m_status)) return false;  // the board is not touched yet
    if (!WriteMailbox(mb::kSerialRequest, mb::kSerialRamRequest) || !WriteMailbox(mb::kSerialArgument, entryPoint)) {
        m_status.AddMessage(kProtocolFailed);
        return false;
    }
    // ResetIop adds its own line on failure, and a cancel during the pause returns without one.
    if (!ResetIop() || CancelledDuring(m_status, m_clock, SerialDownloadTiming::kRamResetPauseMs)) return false;
    if (Send(image)) return true;
    // A send that failed because of a cancel adds no message.
    if (!m_status.CancelRequested()) m_status.AddMessage("ERROR: Serial download failed");
    return false;
}

bool SerialDownloader::DownloadFlash(std::span<const uint8_t> image, uint32_t flashOffset) {
    m_status.ShowStatus("Initiating Serial download to IOP....", true);
    if (UserCancelled(m_status)) return false;
    // An image shorter than one record header is refused before anything is staged or written to
    // the board.
    if (image.size() < kRecordHeaderBytes) {
        m_status.AddMessage("ERROR: Serial FLASH download failed");
        return false;
    }
    // Both the stored first word and the length read back use the byte order of the board's CPU.
    const WordOrder order = OrderFor(m_ctx.m_device.bigEndianCpu == 1);
    // The caller's image stays untouched, and only the copy gets the replaced first word.
    std::vector<uint8_t> staged(image.begin(), image.end());
    StoreWord32(order, staged.data(), m_link.Identity().flashDownloadWord);
    const uint32_t length = LoadWord32(order, staged.data() + kLengthWordOffset);

    m_status.ShowStatus("Informing IOP of FLASH download....", true);
    // Offset, request and length are each written before the reset, with a message for each
    // failure.
    if (!WriteMailbox(mb::kSerialArgument, flashOffset)) {
        m_status.AddMessage(kProtocolFailed);
        return false;
    }
    if (!WriteMailbox(mb::kSerialRequest, mb::kSerialFlashRequest)) {
        m_status.AddMessage("ERROR: Unable to execute Serial download protocol");
        return false;
    }
    if (!WriteMailbox(mb::kSerialLength, length)) {
        m_status.AddMessage(kProtocolFailed);
        return false;
    }
    if (!ResetIop() || CancelledDuring(m_status, m_clock, SerialDownloadTiming::kFlashResetPauseMs)) return false;
    if (Send(staged)) return true;
    if (!m_status.CancelRequested()) m_status.AddMessage("ERROR: Serial FLASH download failed");
    return false;
}

bool SerialDownloader::WriteMailbox(uint32_t mailbox, uint32_t value) {
    // The mailbox number indexes the current chip's window layout. An unknown chip, or a number
    // past its list, fails without touching the link.
    const ChipWindowLayout* layout = WindowLayoutFor(m_ctx.CurrentChip());
    if (!layout || mailbox >= layout->mailboxes.size()) return false;
    return m_link.RegisterWrite(m_ctx.m_hDevice, layout->mailboxes[mailbox], value) == kAccessSuccess;
}

bool SerialDownloader::ResetIop() {
    m_status.ShowStatus("Resetting the IOP....", true);
    if (m_link.ResetIop(m_ctx.m_hDevice, 0) == kAccessSuccess) return true;
    m_status.AddMessage("ERROR: Unable to reset the IOP");
    return false;
}

bool SerialDownloader::Send(std::span<const uint8_t> image) {
    // A fresh sender is built for each transfer from the link, the context's ask object and the
    // clock.
    XmodemSender sender(m_link, m_ctx.Ask(), m_clock);
    return sender.Send(image, m_status);
}
