#pragma once
// Which tries of the protocol's commands may still draw a reply. Replies
// name no command, but the board answers in the order it was asked, and
// there are two kinds of reply that cannot be taken for each other: the
// identity reply holds its fields separated by blanks, every other reply is
// one word. So a reply answers the oldest owed try of its kind, and no try
// before that one will be answered any more (its reply came or was lost).

#include <cstdint>
#include <deque>
#include <string_view>

enum class ReplyKind : uint8_t { Word, Identity };

ReplyKind KindOfCommand(char command);
// By the reply's text, with or without its SOH and CR.
ReplyKind KindOfReply(std::string_view reply);

class OwedReplies {
public:
    // A try of the exchange numbered `exchange` went out.
    void Sent(uint64_t exchange, ReplyKind kind);
    // A reply of `kind` came: the exchange whose try it answers, the oldest
    // try owed a reply of that kind, or of any kind when none is (a reply of
    // the wrong form is still its command's answer). That try and every try
    // before it are owed nothing more. 0 when no try is owed anything.
    uint64_t Answer(ReplyKind kind);
    // True when a try of an exchange numbered up to `exchange` is owed a
    // reply of `kind`.
    bool Owes(uint64_t exchange, ReplyKind kind) const;
    bool Empty() const { return m_tries.empty(); }
    void Clear() { m_tries.clear(); }

private:
    struct Try {
        uint64_t exchange;
        ReplyKind kind;
    };
    std::deque<Try> m_tries;  // oldest first
};
