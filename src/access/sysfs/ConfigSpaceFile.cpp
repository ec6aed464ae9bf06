/*
 * Reads and writes PCI configuration space as little-endian dwords through positioned file access,
 * where a short read becomes either a failure or FFh padding.
 */
#include "access/sysfs/ConfigSpaceFile.h"

#include <array>

#include "access/ByteOrder.h"
#include "access/sysfs/PosixFile.h"

namespace {

constexpr size_t kHeaderBytes = 64;

}  // namespace

std::optional<uint32_t> ReadConfigDword(const std::filesystem::path& config, uint32_t offset) {
    std::array<uint8_t, 4> bytes{};
    const auto got = ReadFileAt(config, offset, bytes);
    // A short count means the offset lies past what the file shows, such as beyond the 64-byte
    // header for an unprivileged reader.
    if (!got || *got != bytes.size()) return std::nullopt;
    return LoadLe32(bytes.data());
}

bool WriteConfigDword(const std::filesystem::path& config, uint32_t offset, uint32_t value) {
    std::array<uint8_t, 4> bytes{};
    StoreLe32(bytes.data(), value);
    return WriteFileAt(config, offset, bytes);
}

bool ReadConfigSpace(const std::filesystem::path& config, std::span<uint32_t, kPciConfigDwords> dwords) {
    std::array<uint8_t, kPciConfigDwords * 4> bytes;
    // Prefilled so that dwords past a short read decode as FFFFFFFFh.
    bytes.fill(0xFF);
    const auto got = ReadFileAt(config, 0, bytes);
    if (!got || *got < kHeaderBytes) return false;
    for (size_t i = 0; i < dwords.size(); ++i) dwords[i] = LoadLe32(bytes.data() + 4 * i);
    return true;
}
