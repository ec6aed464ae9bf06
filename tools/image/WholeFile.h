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

// The whole file, or the reason it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
