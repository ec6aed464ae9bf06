#pragma once
// PCI configuration space through a device's sysfs `config` file. Without
// privileges the kernel hands out only the 64-byte standard header, so the
// file may hold fewer bytes than the 256 a full read asks for.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "access/QivApi.h"

// The little-endian dword at `offset`; nullopt when the file does not hold
// all four bytes there.
std::optional<uint32_t> ReadConfigDword(const std::filesystem::path& config, uint32_t offset);

bool WriteConfigDword(const std::filesystem::path& config, uint32_t offset, uint32_t value);

// Dwords 0 to 63. Bytes beyond what the file holds read as FFh, as an
// unanswered configuration read does; fails when not even the 64-byte
// standard header can be read.
bool ReadConfigSpace(const std::filesystem::path& config, std::span<uint32_t, kPciConfigDwords> dwords);
