#pragma once
// Motorola S-record text: S1/S2/S3 data lines become records, the last
// S7/S8/S9 end line gives the entry point, other record types are skipped.

#include <cstddef>
#include <cstdint>
#include <span>

#include "download/CompressedImage.h"
#include "download/ImageOutcome.h"

// The count byte covers the address, data and checksum bytes of a record.
constexpr size_t kMaxSrecCount = 0xFF;
// The longest line accepted, without its line end: the type, the count and
// the largest number of bytes a count can cover, two hex digits each.
constexpr size_t kMaxSrecLineChars = 2 + 2 * (1 + kMaxSrecCount);

// Records padded to 4 bytes, both header words in the order bigEndian selects.
// Fails, naming the line, on a malformed, too long or wrong-checksum line or
// one whose data run past the top of the address space, and when the text
// has no data or end line at all. A last line without a line
// end counts like any other.
ImageOutcome<CompressedImage> ConvertSrec(std::span<const uint8_t> text, bool bigEndian);

// Reduces every record address to the FLASH window's low 19 bits.
ImageOutcome<CompressedImage> PrepareSrecForFlash(CompressedImage image);

// True when the text starts, after any blank lines, with "S" and a digit.
bool HasSrecShape(std::span<const uint8_t> text);
