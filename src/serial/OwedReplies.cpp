/*
 * Sorts commands and replies into the two reply kinds and keeps the owed tries in the order they
 * were sent. Sent appends a try, Answer drops every try up to the one a reply settles, and Owes
 * only looks.
 */
#include "serial/OwedReplies.h"

#include <algorithm>

#include "serial/IopFrames.h"

ReplyKind KindOfCommand(char command) { return command == iop::kIdentify ? ReplyKind::Identity : ReplyKind::Word; }

ReplyKind KindOfReply(std::string_view reply) {
    constexpr std::string_view kAround = "\x01\r ";
    const size_t first = reply.find_first_not_of(kAround);
    // Text made only of SOH, CR and blanks, or empty text, counts as a Word.
    if (first == std::string_view::npos) return ReplyKind::Word;
    const size_t last = reply.find_last_not_of(kAround);
    // For example, SOH "ab 12" CR trims to "ab 12", which holds a blank and so is Identity, while
    // SOH "ff" CR trims to "ff", a Word.
    return reply.substr(first, last - first + 1).find(' ') == std::string_view::npos ? ReplyKind::Word
                                                                                     : ReplyKind::Identity;
}

void OwedReplies::Sent(uint64_t exchange, ReplyKind kind) { m_tries.push_back({exchange, kind}); }

uint64_t OwedReplies::Answer(ReplyKind kind) {
    if (m_tries.empty()) return 0;
    auto answered = std::find_if(m_tries.begin(), m_tries.end(), [kind](const Try& t) { return t.kind == kind; });
    if (answered == m_tries.end()) answered = m_tries.begin();
    const uint64_t exchange = answered->exchange;
    // With tries (1, Word), (2, Identity), (3, Word), Answer(Identity) returns 2 and leaves only
    // (3, Word).
    m_tries.erase(m_tries.begin(), answered + 1);
    return exchange;
}

bool OwedReplies::Owes(uint64_t exchange, ReplyKind kind) const {
    return std::any_of(m_tries.begin(), m_tries.end(),
                       [&](const Try& t) { return t.exchange <= exchange && t.kind == kind; });
}
