#include "serial/IopLink.h"

#include <cstring>

#include "serial/IopFrames.h"

namespace {

bool IsUnitWidth(int width) { return width == 1 || width == 2 || width == 4; }

uint32_t LoadUnit(const void* buffer, uint32_t index, int width) {
    const auto* bytes = static_cast<const uint8_t*>(buffer) + static_cast<size_t>(index) * width;
    switch (width) {
        case 1:
            return *bytes;
        case 2: {
            uint16_t unit;
            std::memcpy(&unit, bytes, sizeof unit);
            return unit;
        }
        default: {
            uint32_t unit;
            std::memcpy(&unit, bytes, sizeof unit);
            return unit;
        }
    }
}

void StoreUnit(void* buffer, uint32_t index, int width, uint32_t value) {
    auto* bytes = static_cast<uint8_t*>(buffer) + static_cast<size_t>(index) * width;
    switch (width) {
        case 1:
            *bytes = static_cast<uint8_t>(value);
            break;
        case 2: {
            const auto unit = static_cast<uint16_t>(value);
            std::memcpy(bytes, &unit, sizeof unit);
            break;
        }
        default: {
            const auto unit = static_cast<uint32_t>(value);
            std::memcpy(bytes, &unit, sizeof unit);
            break;
        }
    }
}

// Puts the link back to terminal mode on every way out of a transaction,
// unless replies to its tries may still come: those are collected (and
// kept off the terminal) until the next transaction has accounted for them.
class ReplyModeScope {
public:
    ReplyModeScope(LinkRouter& router, const int& unanswered) : m_router(router), m_unanswered(unanswered) {
        m_router.SetMode(LinkReply);
    }
    ~ReplyModeScope() {
        if (m_unanswered == 0) m_router.SetMode(LinkTerminal);
    }
    ReplyModeScope(const ReplyModeScope&) = delete;
    ReplyModeScope& operator=(const ReplyModeScope&) = delete;

private:
    LinkRouter& m_router;
    const int& m_unanswered;
};

}  // namespace

void IopLink::SetTiming(const ProtocolTiming& timing) {
    std::lock_guard lock(m_exchangeLock);
    m_timing = timing;
}

bool IopLink::SendCommand(char command, std::string_view argument) {
    const std::string frame = iop::BuildFrame(command, argument);
    std::lock_guard lock(m_exchangeLock);
    return LinkUp() && m_port.Write(frame.data(), frame.size());
}

std::optional<std::string> IopLink::NextReply(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        std::string reply = m_router.TakeReply();
        if (!reply.empty()) {
            if (m_unanswered > 0) --m_unanswered;
            m_lastHeard = Clock::now();
            return reply;
        }
        // Finding the queue empty reset the event, so a wait that ends set
        // means a reply came (or one that was just taken set it late). The
        // caller reads the port itself meanwhile: the reply then reaches it
        // without waking the reader thread first.
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        LinkEvent& replied = m_router.ReplyEvent();
        if (!m_port.ReceiveUntil([&replied] { return replied.IsSet(); }, left)) return std::nullopt;
    }
}

void IopLink::SettleEarlierTries() {
    while (m_unanswered > 0 && LinkUp()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_lastHeard + m_timing.lateReplyWindow -
                                                                                Clock::now());
        if (left.count() <= 0) break;
        NextReply(left);
    }
    m_unanswered = 0;
    m_router.DiscardReplies();
}

std::optional<std::string> IopLink::Transact(char command, std::string_view argument, unsigned delayMs) {
    const std::string frame = iop::BuildFrame(command, argument);
    std::lock_guard lock(m_exchangeLock);
    if (!LinkUp()) return std::nullopt;
    SettleEarlierTries();
    std::optional<std::string> reply;
    {
        ReplyModeScope replyMode(m_router, m_unanswered);
        for (int attempt = 0; attempt < m_timing.tries && !reply && LinkUp(); ++attempt) {
            if (!m_port.Write(frame.data(), frame.size())) break;
            ++m_unanswered;
            m_lastHeard = Clock::now();
            if (delayMs != 0) m_sleeper.SleepMs(delayMs);
            // Every try is the same command, so a late reply to an earlier
            // try answers this one as well as its own would.
            reply = NextReply(m_timing.replyWait);
            if (reply) break;
            m_port.DiscardQueues();
            m_sleeper.SleepMs(m_timing.recoveryMs);
            reply = NextReply(std::chrono::milliseconds(0));
        }
    }
    if (!reply || reply->size() < 2 || reply->front() != iop::kSoh) return std::nullopt;
    return reply->substr(1, reply->size() - 2);
}

std::optional<uint32_t> IopLink::ReadUnit(uint32_t low, uint32_t high, int width) {
    if (!IsUnitWidth(width)) return std::nullopt;
    const auto reply = Transact(*iop::ReadCommandFor(width), iop::FormatAddress(low, high));
    if (!reply) return std::nullopt;
    const auto value = iop::ParseReplyNumber(*reply);
    if (!value) return std::nullopt;
    return static_cast<uint32_t>(width == 4 ? *value : *value & ((uint64_t{1} << (8 * width)) - 1));
}

bool IopLink::WriteUnit(uint32_t low, uint32_t high, int width, uint32_t value) {
    if (!IsUnitWidth(width)) return false;
    return SendCommand(*iop::WriteCommandFor(width), iop::FormatAddress(low, high) + " " + iop::FormatHex(value));
}

bool IopLink::ReadUnits(uint32_t low, uint32_t high, uint32_t count, void* buffer, int width) {
    if (!IsUnitWidth(width)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const auto value = ReadUnit(low + i * static_cast<uint32_t>(width), high, width);
        if (!value) return false;
        StoreUnit(buffer, i, width, *value);
    }
    return true;
}

bool IopLink::WriteUnits(uint32_t low, uint32_t high, uint32_t count, const void* buffer, int width) {
    if (!IsUnitWidth(width)) return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!WriteUnit(low + i * static_cast<uint32_t>(width), high, width, LoadUnit(buffer, i, width))) return false;
    return true;
}
