#pragma once
// Files read and written whole, for every file the program keeps (the
// properties file, program images, EEPROM images).
//
// A file is replaced whole or not at all: the bytes go to a temporary file
// beside the target, which is renamed over it only once complete. A
// symbolic link is followed, so the file it points at is replaced and the
// link stays; the replaced file keeps its permissions. A target that is not
// a regular file (a device, a FIFO, a directory) is refused rather than
// turned into a plain file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Whether the bytes are on the disk before the rename. The files the
// program keeps (properties, EEPROM images, the simulator's state) are;
// an output made from a file the user still has (tarvik-image's, like a
// compiler's) is left to the page cache, which spares waiting for the disk.
// Readers see the old file or the whole new one either way.
enum class FileDurability { Synced, Cached };

// The reason on failure; the target is then untouched.
std::optional<std::string> ReplaceFileWhole(const std::string& path, std::span<const uint8_t> bytes,
                                            FileDurability durability = FileDurability::Synced);

struct FileFault {
    enum Kind { Missing, NotRegular, TooLarge, Unreadable };
    Kind kind;
    std::string reason;
};

// A regular file of at most `maxBytes` bytes, read whole into `bytes`.
// Anything but a regular file is refused unread, so a FIFO or a device can
// neither block nor flood the reader.
std::optional<FileFault> ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes);
