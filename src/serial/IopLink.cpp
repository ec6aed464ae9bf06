#include "serial/IopLink.h"

#include <algorithm>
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

// The number that no exchange has, for waits that take no reply as their own.
constexpr uint64_t kNoExchange = 0;

// How many of the board's last answer times a reply owed to an earlier try
// is waited for before the identity request settles it: a board that is
// merely slow answers within them, a lost reply never comes.
constexpr int kAnswerTimesToWait = 4;

// Puts the link back to terminal mode on every way out of a transaction,
// unless replies to tries may still come: those are collected (and kept off
// the terminal) until a later transaction has accounted for them.
class ReplyModeScope {
public:
    ReplyModeScope(LinkRouter& router, const OwedReplies& owed) : m_router(router), m_owed(owed) {
        m_router.SetMode(LinkReply);
    }
    ~ReplyModeScope() {
        if (m_owed.Empty()) m_router.SetMode(LinkTerminal);
    }
    ReplyModeScope(const ReplyModeScope&) = delete;
    ReplyModeScope& operator=(const ReplyModeScope&) = delete;

private:
    LinkRouter& m_router;
    const OwedReplies& m_owed;
};

}  // namespace

void IopLink::SetTiming(const ProtocolTiming& timing) {
    std::lock_guard lock(m_exchangeLock);
    m_timing = timing;
}

void IopLink::LineOpened() {
    std::lock_guard lock(m_exchangeLock);
    ForgetEarlierTries();
    m_router.SetMode(LinkTerminal);
}

bool IopLink::SendCommand(char command, std::string_view argument) {
    const std::string frame = iop::BuildFrame(command, argument);
    std::lock_guard lock(m_exchangeLock);
    return LinkUp() && m_port.Write(frame.data(), frame.size());
}

std::optional<std::string> IopLink::AwaitReply(uint64_t exchange, std::chrono::microseconds timeout,
                                               const std::function<bool()>& enough) {
    const auto deadline = Clock::now() + timeout;
    while (!enough()) {
        std::string reply = m_router.TakeReply();
        if (!reply.empty()) {
            m_lastHeard = Clock::now();
            const uint64_t answered = m_owed.Answer(KindOfReply(reply));
            if (answered == kNoExchange || answered != exchange) continue;  // unasked, or an earlier command's
            const Clock::duration answerTime = std::max(m_lastHeard - m_lastTry, Clock::duration::zero());
            m_answerTimes[m_answers++ % m_answerTimes.size()] = answerTime;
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
    return std::nullopt;
}

std::optional<std::string> IopLink::Exchange(const std::string& frame, ReplyKind kind, unsigned delayMs,
                                             const std::function<bool()>& enough) {
    const uint64_t exchange = ++m_exchanges;
    std::optional<std::string> reply;
    for (int attempt = 0; attempt < m_timing.tries && !reply && LinkUp() && !enough(); ++attempt) {
        if (!m_port.Write(frame.data(), frame.size())) break;
        m_owed.Sent(exchange, kind);
        m_lastHeard = Clock::now();
        m_lastTry = m_lastHeard + std::chrono::milliseconds(delayMs);
        if (delayMs != 0) m_sleeper.SleepMs(delayMs);
        // Every try is the same command, so a late reply to an earlier try
        // answers this one as well as its own would.
        reply = AwaitReply(exchange, m_timing.replyWait, enough);
        if (reply || enough()) break;
        m_port.DiscardQueues();
        m_sleeper.SleepMs(m_timing.recoveryMs);
        reply = AwaitReply(exchange, std::chrono::microseconds(0), enough);
    }
    return reply;
}

IopLink::Clock::duration IopLink::ShortAnswerTime() const {
    const size_t known = std::min(m_answers, m_answerTimes.size());
    if (known == 0) return Clock::duration::zero();
    return *std::min_element(m_answerTimes.begin(), m_answerTimes.begin() + static_cast<std::ptrdiff_t>(known));
}

void IopLink::ForgetEarlierTries() {
    m_owed.Clear();
    m_router.DiscardReplies();
}

void IopLink::SettleEarlierTries(ReplyKind kind) {
    if (Clock::now() - m_lastHeard >= m_timing.lateReplyWindow) ForgetEarlierTries();
    const uint64_t earlier = m_exchanges;
    const auto settled = [&] { return !m_owed.Owes(earlier, kind) || !LinkUp(); };
    if (settled()) {
        if (m_owed.Empty()) m_router.DiscardReplies();
        return;
    }
    const auto windowLeft = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(m_lastHeard + m_timing.lateReplyWindow -
                                                                     Clock::now());
    };
    // A board that is slow rather than deaf answers within a few of its
    // answer times.
    AwaitReply(kNoExchange, std::min(windowLeft(), std::chrono::duration_cast<std::chrono::microseconds>(
                                             kAnswerTimesToWait * ShortAnswerTime())),
               settled);
    // The identity reply answers only its own request, and every reply
    // asked for before it comes first.
    if (kind == ReplyKind::Word) Exchange(iop::BuildFrame(iop::kIdentify, ""), ReplyKind::Identity, 0, settled);
    while (!settled() && windowLeft().count() > 0) AwaitReply(kNoExchange, windowLeft(), settled);
    if (!settled()) ForgetEarlierTries();
}

std::optional<std::string> IopLink::Transact(char command, std::string_view argument, unsigned delayMs) {
    const std::string frame = iop::BuildFrame(command, argument);
    std::lock_guard lock(m_exchangeLock);
    if (!LinkUp()) return std::nullopt;
    const ReplyKind kind = KindOfCommand(command);
    std::optional<std::string> reply;
    {
        ReplyModeScope replyMode(m_router, m_owed);
        SettleEarlierTries(kind);
        reply = Exchange(frame, kind, delayMs, [] { return false; });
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
