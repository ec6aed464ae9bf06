#pragma once
// Flat images: memory from a base address upward, as downloads through PCI
// and FLASH programming write it.

#include <cstdint>
#include <span>
#include <vector>

#include "access/WholeFileIo.h"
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

// Where a flat image lies, checked as FlattenImage checks the records.
struct FlatExtent {
    uint32_t base = 0;
    size_t size = 0;
    bool ascending = true;  // each record starts at or after the end of the one before
};

ImageOutcome<FlatExtent> MeasureFlatImage(std::span<const uint8_t> image, RecordLayout layout, bool fixed512k);

// Hands the flat image that `extent` measured to `put`, in order and in
// pieces of at most kFlatPieceBytes, gathered straight from the records, so
// that the image is never built whole. Records out of address order are
// placed in an image built whole first, where the later record wins. False
// as soon as `put` refuses a piece.
constexpr size_t kFlatPieceBytes = 64 * 1024;
bool PutFlatImage(std::span<const uint8_t> image, RecordLayout layout, const FlatExtent& extent, const BytePut& put);
