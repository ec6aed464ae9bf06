#pragma once
// Files written whole, for every file the program keeps (the properties
// file, EEPROM images): the bytes go to a temporary file beside the target,
// which is renamed over it only once complete, so a failed save never
// destroys the previous file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The reason on failure; the target is then untouched.
std::optional<std::string> ReplaceFileWhole(const std::string& path, std::span<const uint8_t> bytes);
