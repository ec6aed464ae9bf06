#pragma once
// The XModem sender (checksum variant, 128-byte blocks) over the serial
// link. While it runs the reader thread routes the board's answers to it
// (LinkXmodem); on every return the link is back in terminal mode. Its own
// failures are message boxes; a board that never starts or never takes the
// end of the transfer fails without one, for the caller to sum up. A device
// that hangs up ends the transfer at the next wait, reported as the lost
// link it is.
//
// Two CANs cancel, whether they come in one read or within the wait after
// the first. A lone CAN skips its block (it may be a garbled answer): the
// transfer goes on, the message list says how many blocks went
// unacknowledged, and a receiver that skips more than kMaxSkippedBlocks has
// cancelled after all.

#include <cstdint>
#include <span>

#include "access/Prompter.h"
#include "serial/SerialChipAccess.h"
#include "serial/TransferStatus.h"
#include "serial/XmodemClock.h"

struct XmodemTiming {
    static constexpr unsigned kStartRounds = 100;
    static constexpr unsigned kAnswerWaits = 50;
    static constexpr unsigned kWaitMs = 100;         // one start round, one answer wait
    static constexpr unsigned kBlockPauseMs = 10;    // after every block
    static constexpr unsigned kSecondCanWaitMs = 200;
    static constexpr unsigned kEotTries = 10;
    static constexpr unsigned kEotWaitMs = 300;
    static constexpr unsigned kCompletePauseMs = 1000;
    static constexpr unsigned kMaxRetries = 5;        // NAKs of one block beyond this fail
    static constexpr unsigned kMaxSkippedBlocks = 6;  // lone CANs of one transfer beyond this cancel
    static constexpr size_t kStatusStep = 2048;       // status, events and cancel every 2 KB
};

class XmodemSender {
public:
    XmodemSender(CSerialChipAccess& link, Prompter& prompter, XmodemClock& clock)
        : m_link(link), m_prompter(prompter), m_clock(clock) {}

    // True when the board acknowledged the end of the transfer.
    bool Send(std::span<const uint8_t> image, TransferStatus& status);

private:
    // False when no start came, or the user cancelled while it was awaited.
    bool AwaitStart(TransferStatus& status);
    // Tells the board with one CAN; always false.
    bool Cancel(TransferStatus& status);
    bool AwaitAnswer();
    // A second CAN within its wait: the board cancelled.
    bool SecondCan();
    bool FinishTransfer(TransferStatus& status, unsigned skippedBlocks);
    void WriteControl(uint8_t control);
    // Back to terminal mode, then the message box.
    bool Fail(const char* message);
    // True when the device hung up; the user has then been told.
    bool LinkLost();

    CSerialChipAccess& m_link;
    Prompter& m_prompter;
    XmodemClock& m_clock;
};
