#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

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
    else if (fchmod(fd, DefaultFileMode()) != 0 || fsync(fd) != 0)
        fault = SystemReason("cannot complete");
    if (close(fd) != 0 && !fault) fault = SystemReason("cannot complete");
    if (!fault && std::rename(temp.data(), path.c_str()) != 0) fault = SystemReason("cannot replace it");
    if (fault) unlink(temp.data());
    return fault;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return SystemReason("cannot open");
    bytes.clear();
    uint8_t chunk[1 << 16];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::optional<std::string> fault;
    if (std::ferror(file)) fault = SystemReason("cannot read");
    std::fclose(file);
    return fault;
}
