#pragma once
// What a simulated board keeps across runs, as a real one keeps it across
// power cycles: with a state folder (tarvik --sim-state DIR) each board has
// a folder of its own there, named after its chip and bus position, that
// holds one file per kind of non-volatile memory: the EEPROM image and the
// FLASH contents. Without a state folder every run starts
// from the reference board's contents.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "access/ChipTypes.h"
#include "eeprom/EepromImage.h"

// Creates the state folder when missing; the reason when it cannot be used.
std::optional<std::string> PrepareStateFolder(const std::string& stateDir);

// The board's own folder under the state folder: "6273-bus1-slot5".
std::string BoardStateFolder(const std::string& stateDir, ChipType chip, uint32_t bus, uint32_t slot);

// The EEPROM image kept in the board's folder; nothing when none is kept
// or the file does not hold an image of `bytes` bytes.
std::optional<EepromImage> LoadKeptEeprom(const std::string& boardFolder, size_t bytes);
// Keeps the image (in file form); the reason when it could not be stored.
std::optional<std::string> KeepEeprom(const std::string& boardFolder, const EepromImage& image);

// The FLASH contents kept in the board's folder; nothing when none are kept
// or the file does not hold `bytes` bytes.
std::optional<std::vector<uint8_t>> LoadKeptFlash(const std::string& boardFolder, size_t bytes);
// Keeps the contents; false when they could not be stored.
bool KeepFlash(const std::string& boardFolder, std::span<const uint8_t> contents);
