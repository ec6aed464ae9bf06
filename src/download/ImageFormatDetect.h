#pragma once
// Telling a program file's image type from its contents: COFF and "IBM ELF"
// by their magic, S-records by their text shape ("S" and a digit after any
// blank lines, text throughout the first 4 KB), anything else is binary.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "access/ChipTypes.h"
#include "download/ImageOutcome.h"

// Fails on an empty file, and on one that starts like a format but does not
// fit it, so that the user names the format.
ImageOutcome<ImageFormat> DetectImageFormat(std::span<const uint8_t> file);

std::string_view ImageFormatName(ImageFormat format);  // "COFF", "IBM ELF", "binary", "S-record"
