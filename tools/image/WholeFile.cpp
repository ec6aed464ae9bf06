/*
 * Implements InputFile: Open maps a non-empty regular file read-only and otherwise falls back to
 * ReadAll, which reads in 64 KB chunks into m_read. Either way Bytes shows the contents through
 * m_bytes, and the destructor unmaps a mapping.
 */
#include "WholeFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kReadChunk = 1 << 16;

// Reads errno, so it must run right after the failing call.
std::string SystemReason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

std::string TooLarge() {
    return "the file is larger than " + std::to_string(InputFile::kMaxInputBytes >> 20) + " MB, more than any image";
}

}  // namespace

InputFile::~InputFile() {
    // Only a mapping needs releasing; read contents go with m_read.
    if (m_mapping) munmap(m_mapping, m_bytes.size());
}

std::optional<std::string> InputFile::Open(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SystemReason("cannot open");
    struct stat info {};
    std::optional<std::string> fault;
    if (fstat(fd, &info) != 0) {
        fault = SystemReason("cannot read");
    } else if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > kMaxInputBytes) {
        fault = TooLarge();
    } else if (S_ISREG(info.st_mode) && info.st_size > 0) {
        const size_t size = static_cast<size_t>(info.st_size);
        // Populated at once: every page is read, and one call maps them all.
        void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (mapping != MAP_FAILED) {
            m_mapping = mapping;
            m_bytes = std::span(static_cast<const uint8_t*>(mapping), size);
        } else {
            // A failed mapping falls back to reading.
            fault = ReadAll(fd);
        }
    } else {
        fault = ReadAll(fd);
    }
    close(fd);
    return fault;
}

std::optional<std::string> InputFile::ReadAll(int fd) {
    size_t got = 0;
    while (true) {
        // The buffer grows by one chunk whenever it is full.
        if (got == m_read.size()) m_read.resize(got + kReadChunk);
        const ssize_t n = read(fd, m_read.data() + got, m_read.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return SystemReason("cannot read");
        if (n == 0) break;
        got += static_cast<size_t>(n);
        // Checked after each read, so at most one chunk beyond the limit is read before refusing.
        if (got > kMaxInputBytes) return TooLarge();
    }
    m_read.resize(got);
    m_bytes = m_read;
    return std::nullopt;
}
