/*
 * Chooses where a file dialog starts, from a remembered folder that still exists, and works out
 * the folder to remember after the user picks a file.
 */
#include "app/LastFolder.h"

#include <filesystem>
#include <system_error>

std::string DialogStartFolder(const std::optional<std::string>& remembered, const std::string& fallback) {
    std::error_code error;
    if (remembered && !remembered->empty() && std::filesystem::is_directory(*remembered, error)) return *remembered;
    return fallback;
}

std::string FolderToRemember(const std::string& file) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(file, error);
    // If absolute() fails, the parent of the path as given is used instead.
    return (error ? std::filesystem::path(file) : absolute).parent_path().string();
}
