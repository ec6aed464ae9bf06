#pragma once
// Invariants every fuzz target checks on a converter's output: a produced
// image reads back record by record, and flattening it never fails unsafely.

#include <cstdlib>

#include "download/CompressedImage.h"
#include "download/FlatImage.h"

inline void CheckImage(const ImageOutcome<CompressedImage>& image) {
    if (!image) return;
    if (!ReadRecords(image.Value().bytes, image.Value().layout)) std::abort();
    (void)FlattenImage(image.Value(), false);
    (void)FlattenImage(image.Value(), true);
}
