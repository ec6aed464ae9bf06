/*
 * Finds the shipped data directory relative to an executable path, which RunningExecutable reads
 * from the /proc/self/exe link. Both functions use error_code overloads, so failures become
 * nullopt rather than exceptions.
 */
#include "app/DataDirectory.h"

#include <system_error>

namespace {

const std::filesystem::path kDataSubdirectory = std::filesystem::path("share") / "tarvik";

}  // namespace

std::optional<std::filesystem::path> DataDirectoryFor(const std::filesystem::path& executable) {
    const std::filesystem::path bin = executable.parent_path();
    // The build-tree place is tried first, so when both exist the one beside the executable wins.
    for (const auto& candidate : {bin / kDataSubdirectory, bin.parent_path() / kDataSubdirectory}) {
        std::error_code error;
        // An is_directory error counts as no directory.
        if (std::filesystem::is_directory(candidate, error)) return candidate.lexically_normal();
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> RunningExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return path;
}
