#pragma once
// The board side of an XModem transfer (checksum variant): NAKs until the
// first block comes, ACK or NAK per block by its checksum, ACK on EOT. The
// faults make it misbehave as a real line or monitor might.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct XmodemFaults {
    unsigned nakBlock = 0;        // answer this block (1 = the first) with NAK ...
    unsigned nakTimes = 0;        // ... this many times before taking it
    unsigned canBlock = 0;        // answer this block with CAN ...
    unsigned canCount = 0;        // ... once (taking the block) or twice (giving up)
    bool canTogether = false;     // the two CANs in one write, as most receivers send them
    bool canEveryBlock = false;   // answer every block with one CAN (taking it)
    unsigned corruptAckBlock = 0; // answer this block with a garbled ACK
    bool neverStart = false;      // send no NAK to start
    bool neverAckEot = false;     // leave the end of the transfer unanswered
};

class XmodemReceiver {
public:
    using Clock = std::chrono::steady_clock;
    enum class State { Starting, Receiving, Complete, Cancelled, TimedOut };

    static constexpr unsigned kStartTries = 60;

    // `stallTime`: how long a started transfer may go without a block
    // before the receiver gives up.
    XmodemReceiver(const XmodemFaults& faults, std::chrono::milliseconds startInterval,
                   std::chrono::milliseconds stallTime, Clock::time_point now);

    // Bytes from the host; what the board answers.
    std::string Receive(char c, Clock::time_point now);
    // When the receiver wants to act without input next.
    Clock::time_point NextAction() const { return m_nextAction; }
    // Its action then: a start NAK, or giving up.
    std::string Act(Clock::time_point now);

    State Current() const { return m_state; }
    bool Finished() const { return m_state != State::Starting && m_state != State::Receiving; }
    // The data of the blocks taken, padding included.
    const std::vector<uint8_t>& Data() const { return m_data; }

private:
    std::string BlockComplete();
    std::string Answer(unsigned blockIndex);

    XmodemFaults m_faults;
    std::chrono::milliseconds m_startInterval;
    std::chrono::milliseconds m_stallTime;
    State m_state = State::Starting;
    unsigned m_startNaks = 0;
    Clock::time_point m_nextAction;
    std::string m_block;          // the block being received, from its SOH
    uint8_t m_expected = 1;       // number of the next new block
    unsigned m_blocksTaken = 0;
    unsigned m_naksSent = 0;      // of the faulty block
    std::vector<uint8_t> m_data;
};
