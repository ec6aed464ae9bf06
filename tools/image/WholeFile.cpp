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

std::string SystemReason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

// New files get the usual permissions, not mkstemp's private ones.
mode_t DefaultFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::optional<std::string> WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes) {
    std::vector<char> temp(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    temp.insert(temp.end(), suffix, suffix + sizeof suffix);
    const int fd = mkstemp(temp.data());
    if (fd < 0) return SystemReason("cannot create a temporary file beside it");

    std::optional<std::string> fault;
    if (!WriteAll(fd, bytes))
        fault = SystemReason("cannot write");
    else if (fchmod(fd, DefaultFileMode()) != 0)
        fault = SystemReason("cannot complete");
    if (close(fd) != 0 && !fault) fault = SystemReason("cannot complete");
    if (!fault && std::rename(temp.data(), path.c_str()) != 0) fault = SystemReason("cannot replace it");
    if (fault) unlink(temp.data());
    return fault;
}

InputFile::~InputFile() {
    if (m_mapping) munmap(m_mapping, m_bytes.size());
}

std::optional<std::string> InputFile::Open(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SystemReason("cannot open");
    struct stat info {};
    std::optional<std::string> fault;
    if (fstat(fd, &info) != 0) {
        fault = SystemReason("cannot read");
    } else if (S_ISREG(info.st_mode) && info.st_size > 0) {
        const size_t size = static_cast<size_t>(info.st_size);
        void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping != MAP_FAILED) {
            m_mapping = mapping;
            m_bytes = std::span(static_cast<const uint8_t*>(mapping), size);
        } else {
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
        if (got == m_read.size()) m_read.resize(got + kReadChunk);
        const ssize_t n = read(fd, m_read.data() + got, m_read.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return SystemReason("cannot read");
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    m_read.resize(got);
    m_bytes = m_read;
    return std::nullopt;
}
