/*
 * Positioned reads and writes that each open the file, loop until the span is done, and close it
 * again, plus texts describing errno failures.
 */
#include "access/sysfs/PosixFile.h"

#include <cerrno>
#include <cstring>

namespace {

// The udev rule and the group the package installs for reaching the boards.
constexpr const char* kAccessRemedy =
    "To reach the board without root, install the udev rule 60-tarvik.rules (the Tarvik package does), "
    "add your user to the tarvik group (sudo usermod -aG tarvik $USER) and log in again.";

}  // namespace

// Reads errno at the moment of the call, so it must come before any other call that could change
// errno.
std::string ErrnoText() { return std::strerror(errno); }

bool PermissionRefused() { return errno == EACCES || errno == EPERM; }

std::string OpenFailureText(const std::filesystem::path& file) {
    // EACCES and EPERM get the remedy text; other errors get the system's message.
    if (PermissionRefused()) return "Permission denied opening " + file.string() + ". " + kAccessRemedy;
    return "Unable to open " + file.string() + ": " + ErrnoText();
}

std::optional<size_t> ReadFileAt(const std::filesystem::path& file, uint64_t offset, std::span<uint8_t> bytes) {
    const PosixFile fd(file, O_RDONLY);
    if (!fd.IsOpen()) return std::nullopt;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            pread(fd.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        // An interrupted call is retried. Zero bytes means end of file, so the count returned may
        // be short.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

bool WriteFileAt(const std::filesystem::path& file, uint64_t offset, std::span<const uint8_t> bytes) {
    const PosixFile fd(file, O_WRONLY);
    if (!fd.IsOpen()) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put =
            pwrite(fd.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure, so the loop cannot spin without progress.
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}
