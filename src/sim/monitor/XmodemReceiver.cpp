/*
 * Runs the board side of a checksum XModem download as a byte-driven state machine. Receive
 * gathers each block from its SOH and passes a full block to BlockComplete, which checks it,
 * stores its data and lets Answer choose the reply. Act runs once NextAction has passed: it sends
 * start NAKs or gives up. m_nextAction holds the start interval while starting and the stall
 * deadline once blocks arrive.
 */
#include "sim/monitor/XmodemReceiver.h"

#include <span>
#include <utility>

#include "serial/LinkRouter.h"
#include "serial/XmodemBlock.h"

namespace {

// The ACK with its high bit set, sent for the corrupted-ACK fault.
constexpr char kGarbledAck = static_cast<char>(xmodem::kAck | 0x80);

std::string Control(uint8_t control) { return std::string(1, static_cast<char>(control)); }

}  // namespace

XmodemReceiver::XmodemReceiver(const XmodemFaults& faults, std::chrono::milliseconds startInterval,
                               std::chrono::milliseconds stallTime, Clock::time_point now)
    : m_faults(faults), m_startInterval(startInterval), m_stallTime(stallTime), m_nextAction(now) {}

std::string XmodemReceiver::Act(Clock::time_point now) {
    if (Finished() || now < m_nextAction) return {};
    // While receiving, the deadline is reached only when no block has begun or completed within
    // stallTime. After kStartTries start NAKs, a transfer that never began also times out.
    if (m_state == State::Receiving || m_startNaks >= kStartTries) {
        m_state = State::TimedOut;
        return {};
    }
    ++m_startNaks;
    m_nextAction = now + m_startInterval;
    return m_faults.neverStart ? std::string() : Control(xmodem::kNak);
}

std::string XmodemReceiver::Receive(char c, Clock::time_point now) {
    if (Finished()) return {};
    const auto byte = static_cast<uint8_t>(c);
    // Between blocks, only SOH, EOT and CAN count. EOT or CAN is ignored until a block has begun.
    if (m_block.empty()) {
        if (byte == xmodem::kSoh) {
            m_state = State::Receiving;
            m_nextAction = now + m_stallTime;
            m_block.push_back(c);
        } else if (byte == xmodem::kEot && m_state == State::Receiving) {
            if (m_faults.neverAckEot) return {};
            m_state = State::Complete;
            return Control(xmodem::kAck);
        } else if (byte == xmodem::kCan && m_state == State::Receiving) {
            m_state = State::Cancelled;
        }
        return {};
    }
    m_block.push_back(c);
    if (m_block.size() < xmodem::kBlockBytes) return {};
    m_nextAction = now + m_stallTime;
    return BlockComplete();
}

std::string XmodemReceiver::BlockComplete() {
    const std::string block = std::exchange(m_block, {});
    const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
    const uint8_t number = bytes[1];
    const auto data = std::span(bytes + 3, xmodem::kDataBytes);
    // The number byte plus its complement must equal FFh; block 1 arrives as 01h, FEh.
    if (static_cast<uint8_t>(number + bytes[2]) != 0xFF || XmodemChecksum(data) != bytes[xmodem::kBlockBytes - 1])
        return Control(xmodem::kNak);
    // One below the expected number, once a block has been taken, marks a resend after a lost ACK.
    // It is acknowledged but not stored again. m_expected wraps at 256, as block numbers do.
    if (number == static_cast<uint8_t>(m_expected - 1) && m_blocksTaken != 0) return Control(xmodem::kAck);  // a repeat
    if (number != m_expected) return Control(xmodem::kNak);

    const unsigned index = m_blocksTaken + 1;
    if (index == m_faults.nakBlock && m_naksSent < m_faults.nakTimes) {
        ++m_naksSent;
        return Control(xmodem::kNak);
    }
    if (index == m_faults.canBlock && m_faults.canCount >= 2) {
        m_state = State::Cancelled;
        return Control(xmodem::kCan) + Control(xmodem::kCan);
    }
    m_data.insert(m_data.end(), data.begin(), data.end());
    ++m_blocksTaken;
    ++m_expected;
    return Answer(index);
}

std::string XmodemReceiver::Answer(unsigned blockIndex) {
    if (m_faults.canEveryBlock || (blockIndex == m_faults.canBlock && m_faults.canCount == 1))
        return Control(xmodem::kCan);
    if (blockIndex == m_faults.corruptAckBlock) return std::string(1, kGarbledAck);
    return Control(xmodem::kAck);
}
