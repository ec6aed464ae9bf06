#include "serial/LinkRouter.h"

#include <algorithm>
#include <utility>

#include "serial/IopFrames.h"

namespace {

// What ends the text of a reply: its CR, or the SOH of the next one.
constexpr char kReplyMarks[] = {iop::kSoh, iop::kCr};

}  // namespace

void LinkRouter::SetTerminalView(TextSink* view) {
    std::lock_guard lock(m_terminalLock);
    m_terminal = view;
}

void LinkRouter::Deliver(std::string_view bytes) {
    // NUL bytes carry nothing for any receiver; dropping them one by one
    // keeps the bytes that follow them in the same read.
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes)
        if (c != '\0') text += c;
    if (text.empty()) return;

    std::string terminal;
    switch (m_mode.load()) {
        case LinkTerminal:
            terminal = std::move(text);
            break;
        case LinkReply:
            RouteReplyText(text, terminal);
            break;
        case LinkXmodem:
            RouteXmodemText(text);
            break;
    }
    if (terminal.empty()) return;
    std::lock_guard lock(m_terminalLock);
    if (m_terminal) m_terminal->AppendText(terminal.data(), terminal.size());
}

void LinkRouter::RouteReplyText(std::string_view pending, std::string& terminal) {
    // The event is set once the lock is given up, so that the waiting caller
    // that sees it can take the reply at once.
    bool completed = false;
    {
        std::lock_guard lock(m_linkLock);
        completed = CollectReplies(pending, terminal);
    }
    if (completed) m_replyEvent.Set();
}

bool LinkRouter::CollectReplies(std::string_view pending, std::string& terminal) {
    const bool echo = m_showProtocolMsgs.load();
    bool completed = false;
    while (!pending.empty()) {
        if (!m_insideReply) {
            const size_t soh = pending.find(iop::kSoh);
            terminal += pending.substr(0, soh);
            if (soh == std::string_view::npos) break;
            m_insideReply = true;
            pending.remove_prefix(soh);
            continue;
        }
        // A new SOH inside a reply means the rest of the earlier one was
        // lost; it starts the reply over.
        const size_t end = pending.find_first_of(std::string_view(kReplyMarks, sizeof kReplyMarks), m_replyBuffer.empty() ? 1 : 0);
        if (end != std::string_view::npos && pending[end] == iop::kSoh) {
            m_replyBuffer.clear();
            pending.remove_prefix(end);
            continue;
        }
        const std::string_view piece = pending.substr(0, end == std::string_view::npos ? pending.size() : end + 1);
        m_replyBuffer += piece;
        pending.remove_prefix(piece.size());
        // Too long for a reply, whether or not its CR came in the same read.
        if (m_replyBuffer.size() > kMaxReplyLength) {
            m_replyBuffer.clear();
            m_insideReply = false;
            continue;
        }
        if (end == std::string_view::npos) break;
        m_insideReply = false;
        if (echo) terminal += m_replyBuffer;
        if (m_replies.size() < kMaxQueuedReplies) m_replies.push_back(std::move(m_replyBuffer));
        m_replyBuffer.clear();
        completed = true;
    }
    return completed;
}

void LinkRouter::RouteXmodemText(std::string_view text) {
    uint8_t control = 0;
    for (uint8_t wanted : {xmodem::kNak, xmodem::kAck, xmodem::kCan}) {
        if (text.find(static_cast<char>(wanted)) != std::string_view::npos) {
            control = wanted;
            break;
        }
    }
    // A read without a control byte must not wipe out one the sender has
    // not taken yet.
    if (control == 0) return;
    const auto cans = static_cast<unsigned>(std::count(text.begin(), text.end(), static_cast<char>(xmodem::kCan)));
    {
        std::lock_guard lock(m_linkLock);
        m_xmodemByte = control;
        m_xmodemCans += cans;
    }
    m_xmodemEvent.Set();
}

std::string LinkRouter::TakeReply() {
    std::lock_guard lock(m_linkLock);
    // Reset even when nothing was queued: the event may have been set for a
    // reply that was taken before the reader got to set it.
    if (m_replies.empty()) {
        m_replyEvent.Reset();
        return {};
    }
    std::string reply = std::move(m_replies.front());
    m_replies.pop_front();
    if (m_replies.empty()) m_replyEvent.Reset();
    return reply;
}

size_t LinkRouter::DiscardReplies() {
    std::lock_guard lock(m_linkLock);
    const size_t dropped = m_replies.size();
    m_replies.clear();
    m_replyBuffer.clear();
    m_insideReply = false;
    m_replyEvent.Reset();
    return dropped;
}

XmodemAnswer LinkRouter::TakeXmodemAnswer() {
    std::lock_guard lock(m_linkLock);
    return {std::exchange(m_xmodemByte, uint8_t{0}), std::exchange(m_xmodemCans, 0u)};
}
