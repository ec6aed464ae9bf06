/*
 * Reads EEPROM image files with POSIX calls. The file is opened non-blocking, anything but a
 * regular file is refused, and at most the image size is read. ImageFromFileStart then decides on
 * length alone: a full-size prefix is the image, and a Q620 0x100-byte file is padded and given
 * the default clock with a note. Saving passes the image's file-form bytes to ReplaceFileWhole.
 * WithEepromExtension adds an extension chosen by the filter index.
 */
#include "eeprom/EepromFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "access/ChipFacts.h"
#include "access/WholeFileIo.h"
#include "eeprom/EepromClock.h"
#include "eeprom/EepromLayout.h"

namespace {

constexpr uint32_t kQ620ShortFileBytes = 0x100;

std::string RefusalOf(const std::string& path, const std::string& reason) {
    // Every refusal starts with the same two lines; a reason, when there is one, follows after a
    // blank line.
    std::string message = "ERROR: Unable to read file " + path + ".\n       The file does not contain all the EEPROM values";
    if (!reason.empty()) message += "\n\n" + reason;
    return message;
}

// Up to `wanted` bytes from the start of `fd`; the reason on a read error.
std::optional<std::string> ReadPrefix(int fd, size_t wanted, std::vector<uint8_t>& bytes) {
    bytes.resize(wanted);
    size_t got = 0;
    // Short reads keep the loop going and EINTR is retried. End of file stops early, and the
    // vector is shrunk to what arrived, so a short file gives fewer bytes rather than an error.
    while (got < wanted) {
        const ssize_t n = read(fd, bytes.data() + got, wanted - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::strerror(errno);
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return std::nullopt;
}

}  // namespace

EepromFileRead ReadEepromFile(const std::string& path, ChipType chip) {
    const ChipFacts* facts = FactsOf(chip);
    if (!facts) return {std::nullopt, "ERROR: Unknown QIV chip type."};
    // Non-blocking, so that a FIFO cannot hang the program before it is refused.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, RefusalOf(path, std::strerror(errno))};
    struct stat info {};
    std::vector<uint8_t> bytes;
    std::optional<std::string> fault;
    // The checks run in order, and only a regular file is read.
    if (fstat(fd, &info) != 0)
        fault = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        fault = "It is a folder, not a file.";
    else if (!S_ISREG(info.st_mode))
        fault = "It is not a regular file.";
    else
        fault = ReadPrefix(fd, facts->eepromBytes, bytes);
    // The descriptor is closed on every path once it has been opened.
    close(fd);
    if (fault) return {std::nullopt, RefusalOf(path, *fault)};
    // Whether the length is acceptable is decided in ImageFromFileStart.
    return ImageFromFileStart(bytes, chip, path);
}

EepromFileRead ImageFromFileStart(std::span<const uint8_t> prefix, ChipType chip, const std::string& path) {
    const ChipFacts* facts = FactsOf(chip);
    if (!facts) return {std::nullopt, "ERROR: Unknown QIV chip type."};
    EepromImage image(facts->eepromBytes);
    // The layout is dereferenced unchecked, so a chip with facts must also have a layout.
    const EepromLayout& layout = *EepromLayoutFor(chip);
    if (prefix.size() >= facts->eepromBytes) {
        image.SetFileBytes(prefix);
        return {image, {}};
    }
    // Files from before the clock word was kept: exactly the image without it.
    if (layout.clockField && prefix.size() == kQ620ShortFileBytes) {
        std::vector<uint8_t> bytes(prefix.begin(), prefix.end());
        bytes.resize(facts->eepromBytes, 0);
        image.SetFileBytes(bytes);
        image.SetField(*layout.clockField, 4, kDefaultClockWord);
        return {image, std::string(kClockFileMessage)};
    }
    // Any other length is refused without a reason line.
    return {std::nullopt, RefusalOf(path, {})};
}

std::optional<std::string> WriteEepromFile(const std::string& path, const EepromImage& image) {
    const auto fault = ReplaceFileWhole(path, image.FileBytes());
    if (!fault) return std::nullopt;
    return "ERROR: Unable to save EEPROM values.\n\n" + *fault;
}

std::string WithEepromExtension(const std::string& path, int filterIndex) {
    const size_t slash = path.find_last_of('/');
    // Only the last path component is searched for a dot, so "dir.v2/name" still gets an
    // extension.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.find('.') != std::string::npos) return path;
    constexpr int kBinaryFilter = 1;
    // Index 1 is the second filter, *.bin; every other index, All Files included, gives ".eep".
    return path + (filterIndex == kBinaryFilter ? ".bin" : ".eep");
}
