#pragma once
// The folder a file dialog starts in: the one the user last chose a file
// from, as long as it is still there.

#include <optional>
#include <string>

// `remembered` when it names an existing folder, otherwise `fallback`.
std::string DialogStartFolder(const std::optional<std::string>& remembered, const std::string& fallback);

// The folder to remember after the user chose `file` (its absolute parent).
std::string FolderToRemember(const std::string& file);
