#pragma once
// The command exchanges of the IOP serial protocol over an open port: a
// command without reply is one frame written; a command with reply is a
// transaction with retries. Whole exchanges are serialised, so commands
// from the console's worker and from the user-interface thread never mix
// on the wire and a reply always goes back to the caller that asked.
//
// Replies carry nothing that names their command, so every try is
// accounted for: a transaction takes any reply to one of its own tries,
// late ones included, and the next transaction starts only when each try
// of the earlier one has been answered or has stayed unanswered for the
// late-reply window. A reply meant for one command is never taken for
// another.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "access/Sleeper.h"
#include "serial/LinkRouter.h"
#include "serial/SerialPort.h"

// How long a transaction waits. The defaults are the protocol's; tests
// shorten them.
struct ProtocolTiming {
    std::chrono::milliseconds replyWait{500};  // per try
    unsigned recoveryMs = 200;                 // after a try that timed out
    int tries = 3;
    // How long a reply to an earlier try may still come after the last try
    // or reply: a board that answers each command later than this cannot be
    // told from one that lost the reply.
    std::chrono::milliseconds lateReplyWindow{3000};
};

class IopLink {
public:
    IopLink(SerialPort& port, LinkRouter& router, Sleeper& sleeper) : m_port(port), m_router(router), m_sleeper(sleeper) {}

    void SetTiming(const ProtocolTiming& timing);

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
    // Waits until every try of the earlier transaction is answered or
    // overdue, and drops what came unasked.
    void SettleEarlierTries();
    // A queued reply, waiting up to `timeout` for one; counts it as the
    // answer to the oldest unanswered try.
    std::optional<std::string> NextReply(std::chrono::milliseconds timeout);

    SerialPort& m_port;
    LinkRouter& m_router;
    Sleeper& m_sleeper;
    std::mutex m_exchangeLock;  // one exchange on the wire at a time
    ProtocolTiming m_timing;
    // Tries of the last transaction still unanswered, and when the last try
    // went out or the last reply came; guarded by m_exchangeLock.
    int m_unanswered = 0;
    Clock::time_point m_lastHeard;
};
