#pragma once
// What a simulated board keeps across runs, as a real one keeps it across
// power cycles: with a state folder (tarvik --sim-state DIR) each board has
// a folder of its own there, named after its chip and bus position, that
// holds one file per kind of non-volatile memory: the EEPROM image and the
// FLASH contents. Without a state folder every run starts
// from the reference board's contents.
//
// A board holds its folder for as long as it runs: an exclusive lock on
// the folder's "lock" file keeps a second program off it. Kept files are
// only ever regular files of the exact size; a file that is anything else
// (a symbolic link, a device, the wrong size, unreadable) is refused, never
// followed or overwritten: the board then starts from its defaults in memory
// only and writes nothing in the folder until the user mends or removes the
// file.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "access/ChipTypes.h"

// Where a board's notes about its state folder go: refusals at start-up and
// state that could not be kept.
using SimStateReport = std::function<void(const std::string& message)>;

// Creates the state folder when missing; the reason when it cannot be used.
std::optional<std::string> PrepareStateFolder(const std::string& stateDir);

// The board's own folder under the state folder: "6273-bus1-slot5".
std::string BoardStateFolder(const std::string& stateDir, ChipType chip, uint32_t bus, uint32_t slot);

// One board's folder, held from construction to destruction.
class SimBoardStore {
public:
    static constexpr const char* kEepromFile = "eeprom.bin";
    static constexpr const char* kFlashFile = "flash.bin";
    static constexpr const char* kLockFile = "lock";

    // Creates the folder when missing, takes its lock, removes temporary
    // files that writers killed before their rename left there, and reads
    // the kept files. `flashBytes` is 0 for a board without FLASH.
    SimBoardStore(std::string folder, size_t eepromBytes, size_t flashBytes);
    ~SimBoardStore();
    SimBoardStore(const SimBoardStore&) = delete;
    SimBoardStore& operator=(const SimBoardStore&) = delete;

    const std::string& Folder() const { return m_folder; }
    // Why the folder is not used, naming the file or folder at fault and
    // what is wrong with it; nothing when it is used.
    const std::optional<std::string>& Refusal() const { return m_refusal; }
    // The whole note for the user about a refusal.
    std::string RefusalNote() const;

    // What the folder held at start-up; nothing when none is kept or the
    // folder is refused.
    const std::optional<std::vector<uint8_t>>& KeptEeprom() const { return m_eeprom; }
    const std::optional<std::vector<uint8_t>>& KeptFlash() const { return m_flash; }

    // Replaces the kept file with `bytes`, synced to the disk; the reason
    // when it could not be kept (always, while the folder is refused).
    std::optional<std::string> KeepEeprom(std::span<const uint8_t> bytes) const;
    std::optional<std::string> KeepFlash(std::span<const uint8_t> bytes) const;

private:
    std::optional<std::string> OpenFolder();
    std::optional<std::string> TakeLock();
    void RemoveStaleTemporaries() const;
    // The file's contents when it is a regular file of `bytes` bytes; the
    // refusal when it is there but not such a file.
    std::optional<std::string> ReadKept(const char* name, size_t bytes, std::optional<std::vector<uint8_t>>& kept) const;
    std::optional<std::string> Keep(const char* name, std::span<const uint8_t> bytes) const;
    std::string PathOf(const char* name) const;

    std::string m_folder;
    int m_lockFd = -1;
    std::optional<std::string> m_refusal;
    std::optional<std::vector<uint8_t>> m_eeprom;
    std::optional<std::vector<uint8_t>> m_flash;
};
