#include "download/ProgramFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace {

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

}  // namespace

ProgramFile ReadProgramFile(const std::string& path) {
    ProgramFile file;
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return file;
    file.size = static_cast<uint64_t>(info.st_size);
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
    while (got < file.bytes.size()) {
        const ssize_t n = ::read(fd.Get(), file.bytes.data() + got, file.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    file.status = got == file.bytes.size() ? ProgramFileStatus::Ok : ProgramFileStatus::ShortRead;
    return file;
}
