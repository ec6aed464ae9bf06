/*
 * Reads and writes the non-volatile contents a board keeps between runs, each kind as one whole
 * file in the board's own folder under the state folder. Loads go through ReadKeptFile, which
 * returns nothing for a missing file or one of the wrong size, so the caller falls back to other
 * contents. Keeps go through KeepFile, which creates the board folder first, then replaces the
 * file whole and turns any failure into a reason that names the path.
 */
#include "sim/SimBoardState.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "access/WholeFileIo.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEepromFile = "eeprom.bin";
constexpr const char* kFlashFile = "flash.bin";

// A kept file of exactly `bytes` bytes; nothing for any other.
std::optional<std::vector<uint8_t>> ReadKeptFile(const fs::path& path, size_t bytes) {
    std::error_code error;
    // With an error_code, file_size does not throw; a failure shows in `error`, which is tested
    // here too. The size is checked before reading, so a file of the wrong length is refused
    // without being loaded.
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) != bytes || error) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A second check catches a file whose size changed, or that could not be read in full, between
    // the size test and the read.
    if (file.size() != bytes) return std::nullopt;
    return file;
}

// The reason, naming the file, when it could not be kept.
std::optional<std::string> KeepFile(const std::string& boardFolder, const char* name, std::span<const uint8_t> bytes) {
    const std::string path = (fs::path(boardFolder) / name).string();
    std::error_code error;
    // create_directories also succeeds when the folder already exists, so every keep can call it,
    // and it recreates a board folder removed while running.
    fs::create_directories(boardFolder, error);
    if (error) return "cannot create " + boardFolder + ": " + error.message();
    if (auto fault = ReplaceFileWhole(path, bytes)) return path + ": " + *fault;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> PrepareStateFolder(const std::string& stateDir) {
    std::error_code error;
    fs::create_directories(stateDir, error);
    if (error) return "cannot create " + stateDir + ": " + error.message();
    if (!fs::is_directory(stateDir, error)) return stateDir + " is not a folder";
    return std::nullopt;
}

std::string BoardStateFolder(const std::string& stateDir, ChipType chip, uint32_t bus, uint32_t slot) {
    std::string name(ChipInfoFor(chip)->simName);
    // Bus and slot are part of the name, so two boards with the same chip keep separate folders.
    name += "-bus" + std::to_string(bus) + "-slot" + std::to_string(slot);
    return (fs::path(stateDir) / name).string();
}

std::optional<EepromImage> LoadKeptEeprom(const std::string& boardFolder, size_t bytes) {
    const auto file = ReadKeptFile(fs::path(boardFolder) / kEepromFile, bytes);
    if (!file) return std::nullopt;
    EepromImage image(bytes);
    image.SetFileBytes(*file);
    return image;
}

std::optional<std::string> KeepEeprom(const std::string& boardFolder, const EepromImage& image) {
    return KeepFile(boardFolder, kEepromFile, image.FileBytes());
}

std::optional<std::vector<uint8_t>> LoadKeptFlash(const std::string& boardFolder, size_t bytes) {
    return ReadKeptFile(fs::path(boardFolder) / kFlashFile, bytes);
}

bool KeepFlash(const std::string& boardFolder, std::span<const uint8_t> contents) {
    // Only whether the keep worked reaches the caller; the reason KeepFile built is dropped here.
    return !KeepFile(boardFolder, kFlashFile, contents);
}
