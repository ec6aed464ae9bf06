#pragma once
// Motorola S-record text: S1/S2/S3 data lines become records, the last
// S7/S8/S9 end line gives the entry point, other record types are skipped.

#include <cstddef>
#include <cstdint>
#include <span>

#include "download/CompressedImage.h"
#include "download/ImageOutcome.h"

// The longest line accepted, without its line end.
constexpr size_t kMaxSrecLineChars = 256;

// Records padded to 4 bytes, both header words in the order bigEndian selects.
// Fails, naming the line, on a malformed, too long or wrong-checksum line, and
// when the text has no data or end line at all. A last line without a line
// end counts like any other.
ImageOutcome<CompressedImage> ConvertSrec(std::span<const uint8_t> text, bool bigEndian);

// Reduces every record address to the FLASH window's low 19 bits.
ImageOutcome<CompressedImage> PrepareSrecForFlash(CompressedImage image);

// True when the text starts, after any blank lines, with "S" and a digit.
bool HasSrecShape(std::span<const uint8_t> text);
