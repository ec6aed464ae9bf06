#pragma once
// EEPROM image files (".eep", ".bin"): the image in file form, no header.
// Reading uses the first image-size bytes; the Q620 also takes the older
// 0x100-byte files that lack the clock word. Saving replaces the file whole.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "access/ChipTypes.h"
#include "eeprom/EepromImage.h"

struct EepromFileRead {
    std::optional<EepromImage> image;  // nothing: refused, `message` says why
    std::string message;               // the refusal, or a note about an accepted file
};

EepromFileRead ReadEepromFile(const std::string& path, ChipType chip);
// The image in `prefix`, the first bytes of the file at `path` (up to the
// image size); what ReadEepromFile does once the file is read.
EepromFileRead ImageFromFileStart(std::span<const uint8_t> prefix, ChipType chip, const std::string& path);

// The message on failure ("ERROR: Unable to save EEPROM values." and the
// reason); the previous file is then untouched.
std::optional<std::string> WriteEepromFile(const std::string& path, const EepromImage& image);

// The save dialog's filters, in order, and the name a choice gives: a name
// without "." gets ".bin" with the second filter, ".eep" otherwise.
constexpr std::string_view kEepromFileFilters[] = {"Binary EEPROM Files (*.eep)", "Binary Files (*.bin)", "All Files (*.*)"};
std::string WithEepromExtension(const std::string& path, int filterIndex);

// The file the file utility's note names, shipped with the default image of each chip.
constexpr std::string_view kDefaultImageName = "default.eep";
