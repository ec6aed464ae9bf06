#pragma once
// Files read and written whole. An output file is written whole or not at
// all: the bytes go to a temporary file beside it, which replaces the target
// only once complete.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The reason on failure; the target is then untouched.
std::optional<std::string> WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes);

// An input file's contents: mapped when it is a regular file, which spares
// copying megabytes of S-record text, read otherwise.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The reason on failure.
    std::optional<std::string> Open(const std::string& path);
    std::span<const uint8_t> Bytes() const { return m_bytes; }

private:
    std::optional<std::string> ReadAll(int fd);

    std::span<const uint8_t> m_bytes;
    void* m_mapping = nullptr;
    std::vector<uint8_t> m_read;
};
