#pragma once
// Input files of tarvik-image, read whole up to a size limit; outputs are
// written with ReplaceFileWhole (access/WholeFileIo.h).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// An input file's contents: mapped when it is a regular file, which spares
// copying megabytes of S-record text, read otherwise (a pipe, a device).
// Input beyond kMaxInputBytes is refused, and reading stops there.
class InputFile {
public:
    // Room for the S-record text of the largest image.
    static constexpr size_t kMaxInputBytes = 64u << 20;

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
