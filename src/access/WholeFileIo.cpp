#include "access/WholeFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// As many links as the kernel follows before it gives up (ELOOP).
constexpr int kMaxLinkDepth = 40;
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kAnyWriteBits = 0222;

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

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a path names once every symbolic link on its last part is
// followed; the link's target need not exist yet.
std::optional<std::string> FollowLinks(std::string path, std::string& fault) {
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            fault = SystemReason("cannot follow the link");
            return std::nullopt;
        }
        const std::string next(target.data(), static_cast<size_t>(length));
        path = next.starts_with('/') ? next : DirectoryOf(path) + next;
    }
    fault = "cannot follow the link: too many levels of symbolic links";
    return std::nullopt;
}

// Renames the complete temporary file over the target. A cached file is
// swapped with an existing target instead, and the old one removed: a
// rename that replaces a file makes ext4 write the new file out at once,
// which is what a cached file spares.
bool MoveIntoPlace(const char* temp, const std::string& target, bool exists, FileDurability durability) {
    if (exists && durability == FileDurability::Cached &&
        renameat2(AT_FDCWD, temp, AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        unlink(temp);  // now the old file
        return true;
    }
    return std::rename(temp, target.c_str()) == 0;
}

bool IsRandomChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool IsTemporaryFor(std::string_view name, std::string_view target) {
    if (name.size() != target.size() + kTemporarySuffix.size() + kTemporaryRandomChars) return false;
    if (!name.starts_with(target) || name.substr(target.size(), kTemporarySuffix.size()) != kTemporarySuffix) return false;
    const std::string_view random = name.substr(target.size() + kTemporarySuffix.size());
    return std::all_of(random.begin(), random.end(), IsRandomChar);
}

bool IsReadOnly(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    return access(path.c_str(), W_OK) != 0 || (info.st_mode & kAnyWriteBits) == 0;
}

std::optional<std::string> ReplaceFileWhole(const std::string& path, std::span<const uint8_t> bytes,
                                            FileDurability durability, LinkHandling links) {
    const FileContents whole = [bytes](const BytePut& put) { return put(bytes); };
    return ReplaceFileWhole(path, whole, durability, links);
}

std::optional<std::string> ReplaceFileWhole(const std::string& path, const FileContents& contents,
                                            FileDurability durability, LinkHandling links) {
    std::string fault;
    struct stat existing {};
    if (links == LinkHandling::Refuse && lstat(path.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode))
        return "a symbolic link, which is not followed here";
    const auto target = FollowLinks(path, fault);
    if (!target) return fault;

    mode_t mode = DefaultFileMode();
    const bool exists = stat(target->c_str(), &existing) == 0;
    if (exists) {
        if (!S_ISREG(existing.st_mode)) return "not a regular file; name a file to write";
        if (IsReadOnly(*target)) return path + " is read-only";
        mode = existing.st_mode & kPermissionBits;
    }

    std::vector<char> temp(target->begin(), target->end());
    temp.insert(temp.end(), kTemporarySuffix.begin(), kTemporarySuffix.end());
    temp.insert(temp.end(), kTemporaryRandomChars, 'X');
    temp.push_back('\0');
    const int fd = mkstemp(temp.data());
    if (fd < 0) return SystemReason("cannot create a temporary file beside it");

    std::optional<std::string> failure;
    if (!contents([fd](std::span<const uint8_t> piece) { return WriteAll(fd, piece); }))
        failure = SystemReason("cannot write");
    else if (fchmod(fd, mode) != 0 || (durability == FileDurability::Synced && fsync(fd) != 0))
        failure = SystemReason("cannot complete");
    // The owner is kept where the user may keep it (root saving a user's file).
    if (!failure && exists && (existing.st_uid != geteuid() || existing.st_gid != getegid()))
        (void)!fchown(fd, existing.st_uid, existing.st_gid);
    if (close(fd) != 0 && !failure) failure = SystemReason("cannot complete");
    if (!failure && !MoveIntoPlace(temp.data(), *target, exists, durability)) failure = SystemReason("cannot replace it");
    if (failure) unlink(temp.data());
    return failure;
}

std::optional<FileFault> ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                                         LinkHandling links) {
    // Opened without blocking, so a FIFO without a writer cannot hold start-up.
    const int noFollow = links == LinkHandling::Refuse ? O_NOFOLLOW : 0;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | noFollow);
    if (fd < 0 && errno == ELOOP && noFollow) return FileFault{FileFault::Link, "a symbolic link, which is not followed here"};
    if (fd < 0) return FileFault{errno == ENOENT ? FileFault::Missing : FileFault::Unreadable, SystemReason("cannot open")};
    std::optional<FileFault> fault;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        fault = FileFault{FileFault::Unreadable, SystemReason("cannot read")};
    } else if (!S_ISREG(info.st_mode)) {
        fault = FileFault{FileFault::NotRegular, "not a regular file"};
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        fault = FileFault{FileFault::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes"};
    } else {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fault = FileFault{FileFault::Unreadable, SystemReason("cannot read")};
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        // A file that shrank while read is taken as it was read.
        bytes.resize(got);
    }
    close(fd);
    return fault;
}
