#include "sim/SimBoardState.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "access/WholeFileIo.h"

namespace {

namespace fs = std::filesystem;

constexpr mode_t kFolderMode = 0777;  // less the umask
constexpr mode_t kLockFileMode = 0666;
constexpr size_t kMostPidDigits = 20;

std::string SystemReason(const std::string& what) { return what + ": " + std::strerror(errno); }

// The process that holds the lock, as it wrote itself into the lock file.
std::string HolderOf(int fd) {
    char text[kMostPidDigits + 1] = {};
    const ssize_t n = pread(fd, text, kMostPidDigits, 0);
    if (n <= 0) return "another program";
    return "another program (process " + std::string(text, static_cast<size_t>(n)) + ")";
}

}  // namespace

std::optional<std::string> PrepareStateFolder(const std::string& stateDir) {
    std::error_code error;
    fs::create_directories(stateDir, error);
    if (error) return "cannot create " + stateDir + ": " + error.message();
    if (!fs::is_directory(stateDir, error)) return stateDir + " is not a folder";
    return std::nullopt;
}

std::string BoardStateFolder(const std::string& stateDir, ChipType chip, uint32_t bus, uint32_t slot) {
    std::string name(ChipInfoFor(chip)->simName);
    name += "-bus" + std::to_string(bus) + "-slot" + std::to_string(slot);
    return (fs::path(stateDir) / name).string();
}

SimBoardStore::SimBoardStore(std::string folder, size_t eepromBytes, size_t flashBytes) : m_folder(std::move(folder)) {
    m_refusal = OpenFolder();
    if (!m_refusal) m_refusal = TakeLock();
    if (m_refusal) return;
    RemoveStaleTemporaries();
    m_refusal = ReadKept(kEepromFile, eepromBytes, m_eeprom);
    if (!m_refusal && flashBytes > 0) m_refusal = ReadKept(kFlashFile, flashBytes, m_flash);
    if (m_refusal) {
        m_eeprom.reset();
        m_flash.reset();
    }
}

SimBoardStore::~SimBoardStore() {
    if (m_lockFd >= 0) close(m_lockFd);  // lets the lock go
}

std::string SimBoardStore::PathOf(const char* name) const { return (fs::path(m_folder) / name).string(); }

std::optional<std::string> SimBoardStore::OpenFolder() {
    struct stat info {};
    if (lstat(m_folder.c_str(), &info) != 0) {
        if (errno != ENOENT) return SystemReason(m_folder + " cannot be examined");
        std::error_code error;
        fs::create_directories(fs::path(m_folder).parent_path(), error);
        if (error) return m_folder + " cannot be created: " + error.message();
        if (mkdir(m_folder.c_str(), kFolderMode) != 0 && errno != EEXIST) return SystemReason(m_folder + " cannot be created");
        if (lstat(m_folder.c_str(), &info) != 0) return SystemReason(m_folder + " cannot be examined");
    }
    if (S_ISLNK(info.st_mode)) return m_folder + " is a symbolic link, which is not followed";
    if (!S_ISDIR(info.st_mode)) return m_folder + " is not a folder";
    return std::nullopt;
}

std::optional<std::string> SimBoardStore::TakeLock() {
    const std::string path = PathOf(kLockFile);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
    if (fd < 0) return SystemReason(path + " cannot be opened");
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const std::string refusal =
            errno == EWOULDBLOCK ? m_folder + " is in use by " + HolderOf(fd) : SystemReason(path + " cannot be locked");
        close(fd);
        return refusal;
    }
    m_lockFd = fd;
    // Who holds it, for the message a second program gives; the lock does
    // not depend on it.
    const std::string pid = std::to_string(getpid());
    if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
    return std::nullopt;
}

// Under the lock no other program writes here, so every temporary file of
// a kept file is left over from a writer that was killed.
void SimBoardStore::RemoveStaleTemporaries() const {
    DIR* dir = opendir(m_folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!IsTemporaryFor(name, kEepromFile) && !IsTemporaryFor(name, kFlashFile)) continue;
        struct stat info {};
        const std::string path = PathOf(entry->d_name);
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
    }
    closedir(dir);
}

std::optional<std::string> SimBoardStore::ReadKept(const char* name, size_t bytes,
                                                   std::optional<std::vector<uint8_t>>& kept) const {
    const std::string path = PathOf(name);
    std::vector<uint8_t> contents;
    const auto wrongSize = [&](const std::string& size) {
        return path + " has the wrong size (" + size + " bytes; this board keeps " + std::to_string(bytes) + ")";
    };
    if (const auto fault = ReadRegularFile(path, bytes, contents, LinkHandling::Refuse)) {
        switch (fault->kind) {
            case FileFault::Missing: return std::nullopt;
            case FileFault::Link: return path + " is a symbolic link, which is not followed";
            case FileFault::NotRegular: return path + " is not a regular file";
            case FileFault::TooLarge: return wrongSize("over " + std::to_string(bytes));
            case FileFault::Unreadable: return path + " cannot be read (" + fault->reason + ")";
        }
    }
    if (contents.size() != bytes) return wrongSize(std::to_string(contents.size()));
    kept = std::move(contents);
    return std::nullopt;
}

std::string SimBoardStore::RefusalNote() const {
    if (!m_refusal) return {};
    return *m_refusal + ": the simulated board starts from its defaults in memory only and writes nothing in " +
           m_folder + " until that is mended or removed";
}

std::optional<std::string> SimBoardStore::Keep(const char* name, std::span<const uint8_t> bytes) const {
    const std::string path = PathOf(name);
    if (m_refusal) return "cannot keep " + path + ": " + *m_refusal;
    if (const auto fault = ReplaceFileWhole(path, bytes, FileDurability::Synced, LinkHandling::Refuse))
        return "cannot keep " + path + ": " + *fault;
    return std::nullopt;
}

std::optional<std::string> SimBoardStore::KeepEeprom(std::span<const uint8_t> bytes) const { return Keep(kEepromFile, bytes); }

std::optional<std::string> SimBoardStore::KeepFlash(std::span<const uint8_t> bytes) const { return Keep(kFlashFile, bytes); }
