/*
 * Reads a program file whole with POSIX calls and returns a ProgramFile whose status and reason
 * tell the caller what went wrong. The descriptor is held by Descriptor, so every early return
 * closes it. The checks run in order: open, fstat, regular file, nonzero size, size limit,
 * allocation, then the read loop.
 */
#include "download/ProgramFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

// Owns one descriptor and closes it on destruction; copying is deleted so it is closed once. A
// negative descriptor from a failed open is never closed.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

std::string SystemReason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// What a path names when it is not a file to read.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

std::string FormatShortRead(size_t got, uint64_t size) {
    return "the file ended after " + std::to_string(got) + " of its " + std::to_string(size) + " bytes";
}

ProgramFile CannotOpen(std::string reason) {
    ProgramFile file;
    file.reason = std::move(reason);
    return file;
}

}  // namespace

ProgramFile ReadProgramFile(const std::string& path) {
    ProgramFile file;
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) return CannotOpen(SystemReason("cannot open " + path, errno));
    struct stat info {};
    // fstat runs on the descriptor already opened, so the file checked is the file read.
    if (::fstat(fd.Get(), &info) != 0) return CannotOpen(SystemReason("cannot read " + path, errno));
    if (!S_ISREG(info.st_mode)) return CannotOpen(path + " is " + KindOf(info.st_mode) + ", not a regular file");
    // An empty file keeps the default CannotOpen status, with its own reason.
    if (info.st_size <= 0) return CannotOpen("the file is empty");
    file.size = static_cast<uint64_t>(info.st_size);
    // Over the limit and a failed allocation both give TooLarge with no reason text, but size
    // stays set for the caller to show.
    if (file.size > kMaxProgramFileBytes) {
        file.status = ProgramFileStatus::TooLarge;
        return file;
    }
    try {
        file.bytes.resize(file.size);
    } catch (const std::bad_alloc&) {
        file.status = ProgramFileStatus::TooLarge;
        return file;
    }
    size_t got = 0;
    // read may return fewer bytes than asked for, so it loops. EINTR retries, an error keeps its
    // errno text, and a zero return ends the loop early.
    while (got < file.bytes.size()) {
        const ssize_t n = ::read(fd.Get(), file.bytes.data() + got, file.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) file.reason = SystemReason("cannot read " + path, errno);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // A short read leaves the vector at full size. For example, 100 of 300 bytes gives "the file
    // ended after 100 of its 300 bytes", unless a read error already set the reason.
    file.status = got == file.bytes.size() ? ProgramFileStatus::Ok : ProgramFileStatus::ShortRead;
    if (file.status == ProgramFileStatus::ShortRead && file.reason.empty())
        file.reason = FormatShortRead(got, file.size);
    return file;
}
