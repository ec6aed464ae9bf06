#pragma once
// Flat images: memory from a base address upward, as downloads through PCI
// and FLASH programming write it.

#include <cstdint>
#include <span>
#include <vector>

#include "download/CompressedImage.h"
#include "download/ImageOutcome.h"

struct FlatImage {
    std::vector<uint8_t> bytes;
    uint32_t base = 0;
};

constexpr uint32_t kMaxFlatBytes = 0x100000;   // 1 MB
constexpr uint32_t kFixedFlatBytes = 0x80000;  // 512 KB from address 0

// Copies every record to its place; only the 0/0 record ends the image, so a
// record at address 0, or one without data, is data like any other. Fails on
// a malformed image, records spanning more than 1 MB or past the top of the
// address space, an image without records, and with fixed512k on a record
// outside 0 to 7FFFFh.
ImageOutcome<FlatImage> FlattenImage(std::span<const uint8_t> image, RecordLayout layout, bool fixed512k);

inline ImageOutcome<FlatImage> FlattenImage(const CompressedImage& image, bool fixed512k) {
    return FlattenImage(image.bytes, image.layout, fixed512k);
}
