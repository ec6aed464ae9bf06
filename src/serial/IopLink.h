#pragma once
// The command exchanges of the IOP serial protocol over an open port: a
// command without reply is one frame written; a command with reply is a
// transaction with retries. Whole exchanges are serialised, so commands
// from the console's worker and from the user-interface thread never mix
// on the wire and a reply always goes back to the caller that asked.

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
};

class IopLink {
public:
    IopLink(SerialPort& port, LinkRouter& router, Sleeper& sleeper) : m_port(port), m_router(router), m_sleeper(sleeper) {}

    void SetTiming(const ProtocolTiming& timing);

    // Sends the frame; the board's answer, if any, goes to the terminal.
    // Always true.
    bool SendCommand(char command, std::string_view argument);
    // Sends the frame and waits for the reply, trying again after a time-out;
    // `delayMs` is slept after each write before the wait. The reply text
    // (without SOH and CR), or nothing when no valid reply came.
    std::optional<std::string> Transact(char command, std::string_view argument, unsigned delayMs = 0);

    // One unit of 1, 2 or 4 bytes at the address `low` (with `high` as the
    // high half); nothing when no reply came or the width has no command.
    std::optional<uint32_t> ReadUnit(uint32_t low, uint32_t high, int width);
    // Always true for widths 1, 2 and 4, whether or not the board took it.
    bool WriteUnit(uint32_t low, uint32_t high, int width, uint32_t value);

    // Units of 1, 2 or 4 bytes at consecutive addresses from `low` (the high
    // half stays), into or from an array of that unit type. ReadUnits fails
    // at the first unit that got no reply; WriteUnits awaits nothing. Other
    // widths have no command and fail.
    bool ReadUnits(uint32_t low, uint32_t high, uint32_t count, void* buffer, int width);
    bool WriteUnits(uint32_t low, uint32_t high, uint32_t count, const void* buffer, int width);

private:
    SerialPort& m_port;
    LinkRouter& m_router;
    Sleeper& m_sleeper;
    std::mutex m_exchangeLock;  // one exchange on the wire at a time
    ProtocolTiming m_timing;
};
