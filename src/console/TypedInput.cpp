/*
 * Keeps the last chunk read from the descriptor and a position in it; Waiting, Next and DropLine
 * take from that chunk first and read again only once it is used up.
 */
#include "console/TypedInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr size_t kReadChunk = 4096;

}  // namespace

bool TypedInput::Waiting() const {
    if (m_next < m_buffer.size()) return true;
    pollfd input{m_fd, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0;
}

bool TypedInput::Ended() {
    if (m_next < m_buffer.size()) return false;
    m_buffer.resize(kReadChunk);
    m_next = 0;
    ssize_t n;
    do {
        n = ::read(m_fd, m_buffer.data(), m_buffer.size());
    } while (n < 0 && errno == EINTR);
    // End of input or a read error leaves the buffer empty, so the next call reads again.
    m_buffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return n <= 0;
}

int TypedInput::Next() {
    if (Ended()) return kEnd;
    return static_cast<unsigned char>(m_buffer[m_next++]);
}

int TypedInput::DropLine() {
    int last = kEnd;
    if (Ended()) return last;
    while (m_next < m_buffer.size()) {
        last = static_cast<unsigned char>(m_buffer[m_next++]);
        if (last == '\n' || last == '\r') break;
    }
    return last;
}
