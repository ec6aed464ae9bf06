#pragma once
// Small helpers over POSIX files: a descriptor that closes itself, and
// positioned reads and writes of a few bytes, which is how sysfs hands out
// configuration space and I/O port windows.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

class PosixFile {
public:
    PosixFile(const std::filesystem::path& file, int flags) : m_fd(open(file.c_str(), flags | O_CLOEXEC)) {}
    ~PosixFile() {
        if (m_fd >= 0) close(m_fd);
    }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// The text of the current errno.
std::string ErrnoText();

// Why `file` could not be opened, from the current errno. When permission
// was refused, the text names the file and how an ordinary user gets access.
std::string OpenFailureText(const std::filesystem::path& file);

// True when the current errno says the file's permissions refused the access.
bool PermissionRefused();

// Reads up to bytes.size() bytes at `offset`; the count read (short at the
// end of the file), or nullopt when the file cannot be opened or read.
std::optional<size_t> ReadFileAt(const std::filesystem::path& file, uint64_t offset, std::span<uint8_t> bytes);

// True when all of `bytes` were written at `offset`.
bool WriteFileAt(const std::filesystem::path& file, uint64_t offset, std::span<const uint8_t> bytes);
