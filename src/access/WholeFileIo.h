#pragma once
// Files read and written whole, for every file the program keeps (the
// properties file, program images, EEPROM images).
//
// A file is replaced whole or not at all: the bytes go to a temporary file
// beside the target ("NAME.tmp-" and six characters), which is renamed over
// it only once complete. A symbolic link is followed, so the file it points
// at is replaced and the link stays; the replaced file keeps its permissions.
// The replacement is a new file: other hard links to the old one keep the
// old contents. A target that is not a regular file (a device, a FIFO, a
// directory) is refused rather than turned into a plain file, and so is one
// the user could not write in place (below), as editors refuse it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whether the bytes are on the disk before the rename. The files the
// program keeps (properties, EEPROM images, the simulator's state) are;
// an output made from a file the user still has (tarvik-image's, like a
// compiler's) is left to the page cache, which spares waiting for the disk.
// Readers see the old file or the whole new one either way.
enum class FileDurability { Synced, Cached };

// Whether a symbolic link at the path is followed. Files a program keeps for
// itself (the simulator's state) refuse links, so that a link planted there
// cannot make the program write, or read, a file elsewhere.
enum class LinkHandling { Follow, Refuse };

// The suffix of the temporary files, before their six random characters.
inline constexpr std::string_view kTemporarySuffix = ".tmp-";
inline constexpr size_t kTemporaryRandomChars = 6;
// Whether `name` is one of this program's temporary files for the file `target` names.
bool IsTemporaryFor(std::string_view name, std::string_view target);

// Whether the user could not write the existing file in place: the system
// refuses it, or its mode grants nobody write permission (which the system
// ignores for the superuser; editors do not).
bool IsReadOnly(const std::string& path);

// The reason on failure; the target is then untouched. A read-only target
// is refused with "PATH is read-only".
std::optional<std::string> ReplaceFileWhole(const std::string& path, std::span<const uint8_t> bytes,
                                            FileDurability durability = FileDurability::Synced,
                                            LinkHandling links = LinkHandling::Follow);

// Takes the next piece of a file's bytes; false when it could not be kept.
using BytePut = std::function<bool(std::span<const uint8_t>)>;

// The same for contents made while they are written: `contents` hands the
// bytes in order, in any number of pieces, to `put`, which answers false
// when a piece could not be written; `contents` then stops and answers false.
using FileContents = std::function<bool(const BytePut& put)>;
std::optional<std::string> ReplaceFileWhole(const std::string& path, const FileContents& contents,
                                            FileDurability durability = FileDurability::Synced,
                                            LinkHandling links = LinkHandling::Follow);

struct FileFault {
    enum Kind { Missing, NotRegular, TooLarge, Unreadable, Link };
    Kind kind;
    std::string reason;
};

// A regular file of at most `maxBytes` bytes, read whole into `bytes`.
// Anything but a regular file is refused unread, so a FIFO or a device can
// neither block nor flood the reader; with LinkHandling::Refuse a symbolic
// link is refused too (Link).
std::optional<FileFault> ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                                         LinkHandling links = LinkHandling::Follow);
