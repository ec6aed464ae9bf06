/*
 * Lists the tty nodes in a device directory that a board's serial cable may be on. Each entry name
 * is tested against three prefixes that must be followed by a decimal suffix. Built-in ttyS nodes
 * are kept only when the UART check passes, and each USB adapter node is replaced by the by-id
 * symlink that resolves to it, if there is one. The matches are sorted by their index in kKinds
 * and then by suffix number, and are returned as paths. The UART check is a parameter, so any
 * function with HasUart's signature can stand in for it.
 */
#include "serial/TtyDevices.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <tuple>

namespace {

// The order of the entries in kKinds is also the output order, because the sort key is the index
// into that table.
struct TtyKind {
    std::string_view prefix;
    bool builtIn;  // needs a UART check
};

constexpr std::string_view kStableNames = "serial/by-id";

constexpr std::array<TtyKind, 3> kKinds{{{"ttyUSB", false}, {"ttyACM", false}, {"ttyS", true}}};

// The suffix is kept as a number so that the sort is numeric: ttyS2 (2) comes before ttyS10 (10),
// which plain text order would reverse.
struct Found {
    size_t kind;
    unsigned long number;
    std::string path;
};

// At most nine digits are allowed, so std::stoul in FindTtyDevices cannot run out of range. An
// empty suffix, as in a bare "ttyS", is rejected.
bool IsNumber(std::string_view text) {
    return !text.empty() && text.size() < 10 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The by-id link that leads to `path`, else `path` itself.
std::string StableName(const std::filesystem::path& stableDir, const std::string& path) {
    // Errors are swallowed here. If the by-id directory is missing, the loop ends at once and the
    // path comes back unchanged.
    std::error_code error;
    const auto device = std::filesystem::weakly_canonical(path, error);
    for (const auto& link : std::filesystem::directory_iterator(stableDir, error)) {
        std::error_code linkError;
        // A link counts only when it resolves without error to the same canonical path as the
        // device. The first such link wins.
        if (link.is_symlink(linkError) && std::filesystem::weakly_canonical(link.path(), linkError) == device &&
            !linkError)
            return link.path().string();
    }
    return path;
}

}  // namespace

bool HasUart(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on the line. O_NOCTTY keeps the port from becoming
    // the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    serial_struct info{};
    // A failed open, a failed ioctl or a PORT_UNKNOWN type all count as no UART.
    const bool uart = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return uart;
}

std::vector<std::string> FindTtyDevices(const std::string& deviceDir, const UartCheck& hasUart) {
    std::vector<Found> found;
    std::error_code error;
    // An unreadable directory yields an empty list rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(deviceDir, error)) {
        const std::string name = entry.path().filename().string();
        for (size_t kind = 0; kind < kKinds.size(); ++kind) {
            const std::string_view prefix = kKinds[kind].prefix;
            // The start of the suffix is clamped to the name length, so a name shorter than the
            // prefix gives an empty suffix instead of throwing.
            const std::string_view number = std::string_view(name).substr(std::min(prefix.size(), name.size()));
            if (!name.starts_with(prefix) || !IsNumber(number)) continue;
            const std::string path = entry.path().string();
            // Only the built-in kind pays for the open-and-ioctl check.
            if (kKinds[kind].builtIn && !hasUart(path)) continue;
            found.push_back({kind, std::stoul(std::string(number)),
                             kKinds[kind].builtIn ? path : StableName(std::filesystem::path(deviceDir) / kStableNames, path)});
        }
    }
    // std::tie compares the kind index first and the suffix number second.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return std::tie(a.kind, a.number) < std::tie(b.kind, b.number); });
    std::vector<std::string> paths;
    for (Found& device : found) paths.push_back(std::move(device.path));
    return paths;
}
