// The serial reply router and the reply parsers from untrusted bytes. The
// input is a script of steps: chunks the board sends (short ones and long
// runs of one byte), mode changes, exchanges that start by discarding what
// came before, and takes of the oldest reply. The router is checked against
// a byte-by-byte model of what it promises; every reply taken and every
// chunk is also run through the number and identity parsers.
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "serial/BoardIdentity.h"
#include "serial/IopFrames.h"
#include "serial/LinkRouter.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

class Collect : public TextSink {
public:
    void AppendText(const char* text, size_t length) override { text_.append(text, length); }
    std::string text_;
};

// What the router promises, one byte at a time: text outside a reply goes
// to the terminal, SOH starts (or restarts) a reply, CR completes it.
struct RouterModel {
    LinkMode mode = LinkTerminal;
    bool echo = false;
    bool inside = false;
    std::string reply;
    std::deque<std::string> replies;
    std::string terminal;

    void Deliver(std::string_view bytes) {
        for (char c : bytes) {
            if (c == '\0' || mode == LinkXmodem) continue;
            if (mode == LinkTerminal) {
                terminal += c;
            } else if (c == iop::kSoh) {
                inside = true;
                reply.assign(1, c);
            } else if (!inside) {
                terminal += c;
            } else {
                reply += c;
                if (c != iop::kCr) continue;
                inside = false;
                if (echo) terminal += reply;
                if (replies.size() < LinkRouter::kMaxQueuedReplies) replies.push_back(reply);
                reply.clear();
            }
        }
    }
    void Discard() {
        replies.clear();
        reply.clear();
        inside = false;
    }
};

void CheckNumber(std::string_view text) {
    const auto value = iop::ParseReplyNumber(text);
    if (!value) return;
    Require(iop::ParseNumber(text) == *value);
    Require(iop::ParseReplyNumber(iop::FormatHex(*value)) == value);
    Require(iop::ParseReplyNumber(" 0X" + iop::FormatHex(*value) + "\t") == value);
    Require(iop::ParseNumber(iop::FormatAddress(static_cast<uint32_t>(*value), static_cast<uint32_t>(*value >> 32))) ==
            *value);
}

// An identity written back as the board writes it parses to itself.
void CheckIdentity(std::string_view text) {
    const auto version = ParseVersionWord(text);
    if (version) {
        Require(iop::ParseReplyNumber(text.substr(0, text.find(' '))) == *version);
        Require(VersionText(*version).size() <= 11);
    }
    BoardIdentity identity;
    ParseIdentityFields(text, identity);
    identity.versionWord = version.value_or(0);
    using iop::FormatHex;
    const std::string fields[] = {
        FormatHex(identity.versionWord),       FormatHex(identity.regBaseLow),    FormatHex(identity.regBaseHigh),
        FormatHex(identity.typeCode),          FormatHex(identity.boardCaps),     std::string(EepromNameFor(identity.eepromCode)),
        std::string(FlashNameFor(identity.flashCode)), FormatHex(identity.flashBaseReported), FormatHex(identity.field9),
        FormatHex(identity.eepromBufLow),      FormatHex(identity.eepromBufHigh), FormatHex(identity.field12),
        FormatHex(identity.flashDownloadWord), FormatHex(identity.field14),       FormatHex(identity.field15),
    };
    std::string written;
    for (const std::string& field : fields) written += (written.empty() ? "" : " ") + field;
    BoardIdentity again;
    ParseIdentityFields(written, again);
    again.versionWord = ParseVersionWord(written).value_or(~identity.versionWord);
    Require(again == identity);
}

void CheckText(std::string_view text) {
    CheckNumber(text);
    CheckIdentity(text);
}

void CheckReply(const std::string& reply) {
    Require(reply.size() >= 2 && reply.size() <= LinkRouter::kMaxReplyLength);
    Require(reply.front() == iop::kSoh && reply.back() == iop::kCr);
    const std::string_view text(reply.data() + 1, reply.size() - 2);
    Require(text.find_first_of(std::string_view("\x01\r\0", 3)) == std::string_view::npos);
    CheckText(text);
}

class Script {
public:
    Script(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Done() const { return m_pos >= m_size; }
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::string_view Bytes(size_t n) {
        n = std::min(n, m_size - m_pos);
        const std::string_view out(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kLongestRun = 3 * LinkRouter::kMaxReplyLength;
    LinkRouter router;
    Collect terminal;
    router.SetTerminalView(&terminal);
    RouterModel model;
    size_t delivered = 0;  // while no more came than a reply may hold, the model is exact

    auto deliver = [&](std::string_view bytes) {
        router.Deliver(bytes);
        model.Deliver(bytes);
        delivered += bytes.size();
    };

    Script script(data, size);
    while (!script.Done()) {
        switch (script.Byte() % 7) {
            case 0: {
                const std::string_view chunk = script.Bytes(script.Byte());
                deliver(chunk);
                CheckText(chunk);
                break;
            }
            case 1: {
                const size_t length = (static_cast<size_t>(script.Byte()) << 8 | script.Byte()) % kLongestRun;
                deliver(std::string(length, static_cast<char>(script.Byte())));
                break;
            }
            case 2:
                model.mode = static_cast<LinkMode>(script.Byte() % 3);
                router.SetMode(model.mode);
                break;
            case 3:  // an exchange starts: nothing received before it answers it
                router.DiscardReplies();
                model.Discard();
                router.SetMode(LinkReply);
                model.mode = LinkReply;
                break;
            case 4: {
                const bool ready = router.ReplyEvent().WaitFor(std::chrono::milliseconds(0));
                const std::string reply = router.TakeReply();
                Require(ready == !reply.empty());
                if (!reply.empty()) CheckReply(reply);
                if (delivered > LinkRouter::kMaxReplyLength) break;
                Require(reply == (model.replies.empty() ? std::string() : model.replies.front()));
                if (!model.replies.empty()) model.replies.pop_front();
                break;
            }
            case 5:
                model.echo = script.Byte() & 1;
                router.SetShowProtocolMsgs(model.echo);
                break;
            case 6: {
                const auto [control, cans] = router.TakeXmodemAnswer();
                Require(control == 0 || control == xmodem::kAck || control == xmodem::kNak || control == xmodem::kCan);
                Require(control != 0 || cans == 0);  // a CAN always comes with the control byte of its read
                break;
            }
        }
        if (delivered <= LinkRouter::kMaxReplyLength) Require(terminal.text_ == model.terminal);
    }
    return 0;
}
