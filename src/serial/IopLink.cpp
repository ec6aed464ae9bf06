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

// Puts the link back to terminal mode on every way out of a transaction.
class ReplyModeScope {
public:
    explicit ReplyModeScope(LinkRouter& router) : m_router(router) { m_router.SetMode(LinkReply); }
    ~ReplyModeScope() { m_router.SetMode(LinkTerminal); }
    ReplyModeScope(const ReplyModeScope&) = delete;
    ReplyModeScope& operator=(const ReplyModeScope&) = delete;

private:
    LinkRouter& m_router;
};

}  // namespace

void IopLink::SetTiming(const ProtocolTiming& timing) {
    std::lock_guard lock(m_exchangeLock);
    m_timing = timing;
}

bool IopLink::SendCommand(char command, std::string_view argument) {
    const std::string frame = iop::BuildFrame(command, argument);
    std::lock_guard lock(m_exchangeLock);
    m_port.Write(frame.data(), frame.size());
    return true;
}

std::optional<std::string> IopLink::Transact(char command, std::string_view argument, unsigned delayMs) {
    const std::string frame = iop::BuildFrame(command, argument);
    std::lock_guard lock(m_exchangeLock);
    if (!m_port.IsOpen()) return std::nullopt;
    bool answered = false;
    {
        ReplyModeScope replyMode(m_router);
        for (int attempt = 0; attempt < m_timing.tries && !answered; ++attempt) {
            // A reply left over from an earlier exchange, or half a reply from
            // a try that timed out, must not be taken for this one.
            m_router.DiscardReply();
            m_port.Write(frame.data(), frame.size());
            if (delayMs != 0) m_sleeper.SleepMs(delayMs);
            answered = m_router.ReplyEvent().WaitFor(m_timing.replyWait);
            m_router.ReplyEvent().Reset();
            if (!answered) {
                m_port.DiscardQueues();
                m_sleeper.SleepMs(m_timing.recoveryMs);
            }
        }
    }
    if (!answered) return std::nullopt;
    const std::string reply = m_router.TakeReply();
    if (reply.size() < 2 || reply.front() != iop::kSoh) return std::nullopt;
    return reply.substr(1, reply.size() - 2);
}

std::optional<uint32_t> IopLink::ReadUnit(uint32_t low, uint32_t high, int width) {
    if (!IsUnitWidth(width)) return std::nullopt;
    const auto reply = Transact(*iop::ReadCommandFor(width), iop::FormatAddress(low, high));
    if (!reply) return std::nullopt;
    const uint64_t value = iop::ParseNumber(*reply);
    return static_cast<uint32_t>(width == 4 ? value : value & ((uint64_t{1} << (8 * width)) - 1));
}

bool IopLink::WriteUnit(uint32_t low, uint32_t high, int width, uint32_t value) {
    if (!IsUnitWidth(width)) return false;
    SendCommand(*iop::WriteCommandFor(width), iop::FormatAddress(low, high) + " " + iop::FormatHex(value));
    return true;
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
    for (uint32_t i = 0; i < count; ++i) WriteUnit(low + i * static_cast<uint32_t>(width), high, width, LoadUnit(buffer, i, width));
    return true;
}
