#pragma once
// "IBM ELF" program images: a 32-byte header with a load address and an entry
// point, followed by the bytes to load there. Not the System V object format.

#include <cstddef>
#include <cstdint>
#include <span>

#include "download/CompressedImage.h"
#include "download/ImageOutcome.h"

constexpr size_t kElfHeaderBytes = 32;

bool HasElfMagic(std::span<const uint8_t> file);

// One record, unpadded. The board's monitor reads its address word
// big-endian whatever the file's order, and its length word in the file's
// order. Fails on a wrong magic, a file with nothing after its header, and
// data that runs past the top of the address space.
ImageOutcome<CompressedImage> ConvertElf(std::span<const uint8_t> file);
