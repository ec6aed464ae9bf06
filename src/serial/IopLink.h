#pragma once
// The command exchanges of the IOP serial protocol over an open port: a
// command without reply is one frame written; a command with reply is a
// transaction with retries. Whole exchanges are serialised, so commands
// from the console's worker and from the user-interface thread never mix
// on the wire and a reply always goes back to the caller that asked.
//
// Replies carry nothing that names their command, so every try is
// accounted for (OwedReplies): a transaction takes a reply only when it
// answers one of its own tries, late ones included, and a reply meant for
// one command is never taken for another. When a try of an earlier command
// may still be answered with the same kind of reply, the next transaction
// first waits a few of the board's answer times for it, then asks the board
// who it is: the identity reply can only answer that request, and once it
// is in, nothing asked before it can be answered any more. A lost reply
// costs the try's wait and pause and one identity exchange, not the whole
// late-reply window, which is left only for a board that answers neither.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "access/Sleeper.h"
#include "serial/LinkRouter.h"
#include "serial/OwedReplies.h"
#include "serial/SerialPort.h"

// How long a transaction waits. The defaults are the protocol's; tests
// shorten them.
struct ProtocolTiming {
    std::chrono::milliseconds replyWait{500};  // per try
    unsigned recoveryMs = 200;                 // after a try that timed out
    int tries = 3;
    // How long a reply to an earlier try may still come after the last try
    // or reply: a board that answers neither its commands nor the identity
    // request within this cannot be told from one that lost the replies.
    std::chrono::milliseconds lateReplyWindow{3000};
};

class IopLink {
public:
    IopLink(SerialPort& port, LinkRouter& router, Sleeper& sleeper) : m_port(port), m_router(router), m_sleeper(sleeper) {}

    void SetTiming(const ProtocolTiming& timing);
    // A new line: nothing asked on the last one can be answered on it.
    void LineOpened();

    // Sends the frame; the board's answer, if any, goes to the terminal.
    // False only when the link is closed or lost.
    bool SendCommand(char command, std::string_view argument);
    // Sends the frame and waits for the reply, trying again after a time-out;
    // `delayMs` is slept after each write before the wait. The reply text
    // (without SOH and CR), or nothing when no valid reply came.
    std::optional<std::string> Transact(char command, std::string_view argument, unsigned delayMs = 0);

    // One unit of 1, 2 or 4 bytes at the address `low` (with `high` as the
    // high half); nothing when no reply came, the reply is not a number or
    // the width has no command.
    std::optional<uint32_t> ReadUnit(uint32_t low, uint32_t high, int width);
    // True for widths 1, 2 and 4 on an open link, whether or not the board
    // took it.
    bool WriteUnit(uint32_t low, uint32_t high, int width, uint32_t value);

    // Units of 1, 2 or 4 bytes at consecutive addresses from `low` (the high
    // half stays), into or from an array of that unit type. ReadUnits fails
    // at the first unit that got no reply; WriteUnits awaits nothing and
    // fails only on a closed or lost link. Other widths have no command and
    // fail.
    bool ReadUnits(uint32_t low, uint32_t high, uint32_t count, void* buffer, int width);
    bool WriteUnits(uint32_t low, uint32_t high, uint32_t count, const void* buffer, int width);

private:
    using Clock = std::chrono::steady_clock;

    bool LinkUp() const { return m_port.IsOpen() && !m_port.IsLost(); }
    // Makes sure no try of an earlier transaction can still be answered with
    // a reply of `kind`, and drops what came unasked.
    void SettleEarlierTries(ReplyKind kind);
    // Sends the frame up to the number of tries until a reply answers one of
    // them; stops early once `enough` holds.
    std::optional<std::string> Exchange(const std::string& frame, ReplyKind kind, unsigned delayMs,
                                        const std::function<bool()>& enough);
    // Takes the replies that come within `timeout`, accounting for each,
    // until one answers a try of exchange `exchange` (that reply) or `enough`
    // holds (nothing).
    std::optional<std::string> AwaitReply(uint64_t exchange, std::chrono::microseconds timeout,
                                          const std::function<bool()>& enough);
    // Nothing owed any more: every reply still to come is dropped.
    void ForgetEarlierTries();
    // The shortest of the board's recent answer times: a busy host's delay
    // in taking one reply does not lengthen the next wait.
    Clock::duration ShortAnswerTime() const;

    SerialPort& m_port;
    LinkRouter& m_router;
    Sleeper& m_sleeper;
    std::mutex m_exchangeLock;  // one exchange on the wire at a time
    ProtocolTiming m_timing;
    // Guarded by m_exchangeLock: the tries that may still be answered, the
    // number of the last exchange, when the last try went out (its delay
    // added) and when the last try or reply was, and how long the board
    // took to answer its recent tries, at least.
    OwedReplies m_owed;
    uint64_t m_exchanges = 0;
    Clock::time_point m_lastTry;
    Clock::time_point m_lastHeard;
    std::array<Clock::duration, 8> m_answerTimes{};
    size_t m_answers = 0;
};
