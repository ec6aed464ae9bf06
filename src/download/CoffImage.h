#pragma once
// COFF program files: the sections that hold code, data or zero fill become
// records at their physical addresses.

#include <cstdint>
#include <span>

#include "download/CompressedImage.h"
#include "download/ImageOutcome.h"

struct CoffHeader {
    WordOrder order = WordOrder::Little;  // the file's own byte order, told by its magic
    uint16_t sectionCount = 0;
    size_t sectionTable = 0;  // file offset of the first section entry
    uint32_t entryPoint = 0;
};

// Fails on a wrong magic, or headers and section table that do not fit in the file.
ImageOutcome<CoffHeader> ReadCoffHeader(std::span<const uint8_t> file);

bool HasCoffMagic(std::span<const uint8_t> file);

// Records in table order, unpadded, header words in the file's byte order;
// the image is padded to a multiple of 4 after its end record. Fails, naming
// the section, on one whose data run past the end of the file or past the
// top of the address space.
ImageOutcome<CompressedImage> ConvertCoff(std::span<const uint8_t> file);
