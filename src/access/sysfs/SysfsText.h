#pragma once
// Reading the small text attributes sysfs keeps per device ("0x5e2d\n").

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The whole file, or nullopt when it cannot be opened or is larger than
// `maxBytes` (attributes are short; anything longer is not one).
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, size_t maxBytes = 4096);

// One hexadecimal number with an optional 0x prefix and no other text;
// nullopt when empty, malformed or wider than 64 bits.
std::optional<uint64_t> ParseHexNumber(std::string_view text);

// A file holding one hexadecimal number followed by optional white space,
// with a value that fits 32 bits.
std::optional<uint32_t> ReadHexAttribute(const std::filesystem::path& file);
