/*
 * Gives tests a private temporary directory and a way to run a program through the shell with its
 * output captured. ScratchDir makes a randomly named directory on construction and removes it with
 * everything in it on destruction. Write, Read and Names take plain names inside it. Run builds a
 * quoted shell command, redirects stdout and stderr into hidden files there, then reads and
 * deletes them.
 */
#include "ProcessRunner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace {

// Wraps the word in single quotes and turns each embedded ' into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s' and the shell sees one literal word.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

ScratchDir::ScratchDir() {
    std::random_device random;
    m_dir = std::filesystem::temp_directory_path() / ("tarvik-download-" + std::to_string(random()));
    std::filesystem::create_directories(m_dir);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(m_dir, ignored);
}

std::string ScratchDir::Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(m_dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return Path(name);
}

Bytes ScratchDir::Read(const std::string& name) const { return TextBytes(ReadText(m_dir / name)); }

std::vector<std::string> ScratchDir::Names() const {
    std::vector<std::string> names;
    // Only the file names are kept; Run's capture files are gone by the time it returns.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) names.push_back(entry.path().filename());
    return names;
}

ProcessResult ScratchDir::Run(const std::string& program, const std::vector<std::string>& args) const {
    std::string command = Quoted(program);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    const auto out = m_dir / ".stdout";
    const auto err = m_dir / ".stderr";
    // stdin from /dev/null so a program that reads input gets end-of-file at once instead of
    // waiting.
    command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    ProcessResult result;
    // -1 when system fails or the child did not exit normally, e.g. was killed by a signal.
    result.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    result.out = ReadText(out);
    result.err = ReadText(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}
