#pragma once
// Where the bytes the board sends go. Whoever reads the port (its reader
// thread, or a caller waiting for a reply) hands each read to Deliver, one
// read at a time and in order, which routes it by
// the link mode the sending side set: to the terminal pane, to the protocol
// command waiting for its reply, or to the XModem sender.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "access/TextSink.h"
#include "serial/LinkEvent.h"

enum LinkMode : uint8_t {
    LinkTerminal = 0,
    LinkReply = 1,
    LinkXmodem = 2,
};

namespace xmodem {
constexpr uint8_t kAck = 0x06;
constexpr uint8_t kNak = 0x15;
constexpr uint8_t kCan = 0x18;
}  // namespace xmodem

// The receiver's answer as the XModem sender sees it: the control byte of
// the last read that held one (NAK before ACK before CAN within a read), or
// 0, and every CAN byte that came, in one read or several: a receiver that
// cancels sends CAN twice, often in one write.
struct XmodemAnswer {
    uint8_t control = 0;
    unsigned cans = 0;
};

class LinkRouter {
public:
    void SetMode(LinkMode mode) { m_mode.store(mode); }
    LinkMode Mode() const { return m_mode.load(); }

    // The terminal pane that receives text, or none. Once this returns the
    // previous pane receives nothing more.
    void SetTerminalView(TextSink* view);
    // Echo every complete reply into the terminal as well.
    void SetShowProtocolMsgs(bool show) { m_showProtocolMsgs.store(show); }

    // The bytes of one read of the port.
    void Deliver(std::string_view bytes);

    // Reply side. Complete replies (SOH through CR) queue up in the order
    // they came, so that a caller can account for every one; the event is
    // set while the queue is not empty (and may stay set a moment after the
    // last reply was taken, until TakeReply finds the queue empty).
    static constexpr size_t kMaxReplyLength = 4096;  // longer is noise, not a reply
    static constexpr size_t kMaxQueuedReplies = 64;
    LinkEvent& ReplyEvent() { return m_replyEvent; }
    // The oldest complete reply, SOH through CR; empty when none.
    std::string TakeReply();
    // Forgets the queued replies and any half-collected one; what arrives
    // next starts a new reply. The number of complete replies dropped.
    size_t DiscardReplies();

    // XModem side. The event is set when ACK, NAK or CAN arrived.
    LinkEvent& XmodemEvent() { return m_xmodemEvent; }
    // What the receiver answered since the last take, cleared by taking it.
    XmodemAnswer TakeXmodemAnswer();

private:
    void RouteReplyText(std::string_view text, std::string& terminal);
    // With m_linkLock held: queues the replies `text` completes; true when it
    // completed any.
    bool CollectReplies(std::string_view text, std::string& terminal);
    void RouteXmodemText(std::string_view text);

    std::atomic<LinkMode> m_mode{LinkTerminal};
    std::atomic<bool> m_showProtocolMsgs{false};

    std::mutex m_linkLock;  // guards the five fields below
    std::string m_replyBuffer;  // the reply being collected
    std::deque<std::string> m_replies;
    bool m_insideReply = false;
    uint8_t m_xmodemByte = 0;
    unsigned m_xmodemCans = 0;

    LinkEvent m_replyEvent;
    LinkEvent m_xmodemEvent;

    std::mutex m_terminalLock;  // held while text goes to the pane
    TextSink* m_terminal = nullptr;
};
