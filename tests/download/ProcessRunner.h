#pragma once
// Running tarvik-image and objcopy from the tests, in a scratch folder that
// is removed afterwards.

#include <filesystem>
#include <string>
#include <vector>

#include "ImageFixtures.h"

struct ProcessResult {
    int status = -1;  // exit status, -1 when the process did not exit normally
    std::string out;
    std::string err;
};

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::string Write(const std::string& name, const Bytes& bytes) const;  // returns the path
    Bytes Read(const std::string& name) const;
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_dir / name); }
    std::vector<std::string> Names() const;

    // Runs the program with the arguments, each passed as one word.
    ProcessResult Run(const std::string& program, const std::vector<std::string>& args) const;

private:
    std::filesystem::path m_dir;
};
