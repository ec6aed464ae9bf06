#include "access/WholeFileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

std::optional<std::string> ReplaceFileWhole(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return "cannot create " + temporary + ": " + std::strerror(errno);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.flush();
        if (!file) {
            const std::string reason = "cannot write " + temporary + ": " + std::strerror(errno);
            file.close();
            std::remove(temporary.c_str());
            return reason;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::string("cannot replace the file: ") + std::strerror(errno);
        std::remove(temporary.c_str());
        return reason;
    }
    return std::nullopt;
}
