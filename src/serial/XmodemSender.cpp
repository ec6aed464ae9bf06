/*
 * Sends an image to the board by XModem over the serial link, with the router and its event as the
 * state shared with the reader thread. Send enters XModem mode through TransferScope and waits for
 * the board's starting NAK. It then loops: it builds, writes and paces each block, waits for the
 * router's event, and takes the answer. ACK moves on, NAK resends the same block, a lone CAN skips
 * ahead, and any other byte aborts. After the last block, FinishTransfer repeats EOT until it is
 * acknowledged. Every wait resets the event and takes the answer, so a stale answer is never read
 * in the next round.
 */
#include "serial/XmodemSender.h"

#include "serial/XmodemBlock.h"

namespace {

using T = XmodemTiming;

// Terminal mode and the normal cursor again, whichever way the sender returns.
class TransferScope {
public:
    // Any answer left pending is taken and dropped before the switch to XModem mode, so leftover
    // traffic cannot pose as the start.
    TransferScope(LinkRouter& router, TransferStatus& status) : m_router(router), m_status(status) {
        m_status.ShowWaitCursor(true);
        m_router.TakeXmodemAnswer();
        m_router.SetMode(LinkXmodem);
    }
    // Runs on every return from Send, early ones included.
    ~TransferScope() {
        m_router.SetMode(LinkTerminal);
        m_status.ShowWaitCursor(false);
    }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;

private:
    LinkRouter& m_router;
    TransferStatus& m_status;
};

constexpr const char* kCancelledByBoard = "ERROR: Transfer was cancelled by remote system.";
constexpr size_t kKilobyte = 1024;

// Truncates: 1500 bytes gives "1".
std::string Kilobytes(size_t bytes) { return std::to_string(bytes / kKilobyte); }
// A total counts its last part-kilobyte, so that the count done never passes it.
std::string KilobytesRoundedUp(size_t bytes) { return std::to_string((bytes + kKilobyte - 1) / kKilobyte); }

std::string SkippedBlocksText(unsigned blocks) {
    return "WARNING: The IOP did not acknowledge " + std::to_string(blocks) + (blocks == 1 ? " block" : " blocks") +
           " (answered CAN).";
}

}  // namespace

bool XmodemSender::Send(std::span<const uint8_t> image, TransferStatus& status) {
    // This returns before any status output or mode change.
    if (image.empty() || !m_link.IsOpen()) return false;
    status.ShowStatus("Serial download: Waiting for IOP response...", true);
    TransferScope scope(m_link.Router(), status);
    if (!AwaitStart(status)) {
        if (status.CancelRequested()) return Cancel(status);
        LinkLost();
        return false;
    }
    // The event is cleared so that the NAK which started the transfer is not taken as the answer
    // to block 1.
    m_link.Router().XmodemEvent().Reset();
    status.ShowStatus("Beginning Serial download (" + Kilobytes(image.size()) + "kb)....", true);
    status.ShowProgress(0, image.size());

    // The block number is a uint8_t, so it wraps from 255 to 0.
    uint8_t number = 1;
    unsigned retries = 0;
    unsigned skipped = 0;
    size_t position = 0;
    for (;;) {
        const XmodemBlock block = BuildXmodemBlock(image, position, number);
        // Position moves on before the wait, so after the last block it is at or past the end.
        // With a 300-byte image, the block at 256 leaves position at 384, and the progress shown
        // is clamped to 300.
        position += xmodem::kDataBytes;
        m_link.WritePort(block.data(), block.size());
        m_clock.SleepMs(T::kBlockPauseMs);
        status.ShowProgress(std::min(position, image.size()), image.size());

        // With 128-byte blocks this fires every 16th block.
        if (position % T::kStatusStep == 0) {
            status.ShowStatus(
                "Serial download: " + Kilobytes(position) + "k of " + KilobytesRoundedUp(image.size()) + "K", false);
            status.PumpMessages();
            if (status.CancelRequested()) return Cancel(status);
        }

        // When the device hung up, the lost link is reported instead of a time-out message box.
        if (!AwaitAnswer()) return LinkLost() ? false : Fail("ERROR: XModem timed out waiting for response.");
        const XmodemAnswer answer = m_link.Router().TakeXmodemAnswer();
        if (answer.cans >= 2) return Fail(kCancelledByBoard);
        switch (answer.control) {
            case xmodem::kAck:
                retries = 0;
                if (position >= image.size()) return FinishTransfer(status, skipped);
                ++number;
                break;
            case xmodem::kNak:
                // The check comes before the increment: the seventh NAK of one block fails, after
                // six resends.
                if (retries > T::kMaxRetries) return Fail("ERROR: XModem exceeded maximum retries.");
                position -= xmodem::kDataBytes;  // the same block goes out again
                ++retries;
                break;
            // This is the first CAN of a single answer; SecondCan decides whether a second one
            // follows.
            case xmodem::kCan:
                if (SecondCan()) return Fail(kCancelledByBoard);
                // The count grows first, so the seventh lone CAN of a transfer cancels it.
                if (++skipped > T::kMaxSkippedBlocks) {
                    status.AddMessage(SkippedBlocksText(skipped));
                    return Fail(kCancelledByBoard);
                }
                // The skipped block was the last: the end of the transfer follows.
                if (position >= image.size()) return FinishTransfer(status, skipped);
                // Position is not rewound, so the next block carries the next part of the image.
                ++number;
                break;
            default:
                return Fail("ERROR: XModem received incorrect transmission data - aborting transfer.");
        }
    }
}

// The user may give up on a board that does not start: Cancel is looked at every round.
bool XmodemSender::AwaitStart(TransferStatus& status) {
    LinkRouter& router = m_link.Router();
    // Up to 100 rounds of 100 ms, about ten seconds, ending early when the device hangs up.
    for (unsigned round = 0; round < T::kStartRounds && !m_link.IsLost(); ++round) {
        m_clock.Await(router.XmodemEvent(), T::kWaitMs);
        router.XmodemEvent().Reset();
        // Only a NAK starts the transfer; any other answer in a round is dropped.
        if (router.TakeXmodemAnswer().control == xmodem::kNak) return true;
        status.PumpMessages();
        if (status.CancelRequested()) return false;
    }
    return false;
}

bool XmodemSender::Cancel(TransferStatus& status) {
    WriteControl(xmodem::kCan);
    status.ShowStatus("Serial download: *** User Cancelled ***", true);
    return false;
}

bool XmodemSender::AwaitAnswer() {
    LinkEvent& event = m_link.Router().XmodemEvent();
    bool answered = false;
    // The waits are short and repeated so that a hang-up is noticed within 100 ms instead of after
    // the full five seconds.
    for (unsigned wait = 0; wait < T::kAnswerWaits && !answered && !m_link.IsLost(); ++wait)
        answered = m_clock.Await(event, T::kWaitMs);
    event.Reset();
    return answered;
}

bool XmodemSender::SecondCan() {
    LinkRouter& router = m_link.Router();
    // The answer is taken even when the wait ran out, which clears anything still pending.
    const bool came = m_clock.Await(router.XmodemEvent(), T::kSecondCanWaitMs);
    const XmodemAnswer answer = router.TakeXmodemAnswer();
    router.XmodemEvent().Reset();
    return came && answer.cans > 0;
}

bool XmodemSender::FinishTransfer(TransferStatus& status, unsigned skippedBlocks) {
    LinkRouter& router = m_link.Router();
    // Up to ten EOTs, each followed by a 300 ms wait for an ACK.
    for (unsigned attempt = 0; attempt < T::kEotTries && !m_link.IsLost(); ++attempt) {
        WriteControl(xmodem::kEot);
        m_clock.Await(router.XmodemEvent(), T::kEotWaitMs);
        router.XmodemEvent().Reset();
        if (router.TakeXmodemAnswer().control == xmodem::kAck) {
            router.SetMode(LinkTerminal);
            status.ShowStatus("Serial download: Complete!", true);
            if (skippedBlocks != 0) status.AddMessage(SkippedBlocksText(skippedBlocks));
            m_clock.SleepMs(T::kCompletePauseMs);
            return true;
        }
    }
    // Without a hang-up this returns false with no message.
    LinkLost();
    return false;
}

void XmodemSender::WriteControl(uint8_t control) { m_link.WritePort(&control, 1); }

bool XmodemSender::LinkLost() {
    if (!m_link.IsLost()) return false;
    m_link.Router().SetMode(LinkTerminal);
    m_link.ReportLostLink();
    return true;
}

// Always false, so that callers can return its result directly.
bool XmodemSender::Fail(const char* message) {
    m_link.Router().SetMode(LinkTerminal);
    m_prompter.Message(message);
    return false;
}
