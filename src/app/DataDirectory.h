#pragma once
// Where the programs find the data they ship with (default EEPROM images).
// The build tree and an installed tree keep it at the same place relative to
// the executable, so neither needs a path compiled in.

#include <filesystem>
#include <optional>

// share/tarvik beside `executable` (the build tree) or ../share/tarvik from
// its bin directory (an installed tree), whichever exists; nullopt when
// neither does.
std::optional<std::filesystem::path> DataDirectoryFor(const std::filesystem::path& executable);

// The running program's executable, as the kernel names it.
std::optional<std::filesystem::path> RunningExecutable();
