#pragma once
// Reading the program file of a download whole. Only a regular file is
// read, so a directory or a FIFO is refused rather than waited on.

#include <cstdint>
#include <string>
#include <vector>

enum class ProgramFileStatus { Ok, CannotOpen, TooLarge, ShortRead };

struct ProgramFile {
    ProgramFileStatus status = ProgramFileStatus::CannotOpen;
    uint64_t size = 0;  // as the file system reports it
    std::vector<uint8_t> bytes;
    std::string reason;  // why the file could not be opened or read, for the user
};

// Files above this are not program images; they are refused as memory the
// program will not take for them.
constexpr uint64_t kMaxProgramFileBytes = 64u << 20;

// An empty file counts as one that cannot be opened.
ProgramFile ReadProgramFile(const std::string& path);
