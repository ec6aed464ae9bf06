// Compressed images from untrusted bytes. The first byte picks the layout
// and fixed512k; the rest is the image.
#include "FuzzChecks.h"
#include "download/SrecImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const RecordLayout layout{OrderFor(flags & 1), OrderFor(flags & 2), (flags & 4) != 0};
    const bool fixed512k = (flags & 8) != 0;
    CompressedImage image{std::vector<uint8_t>(data + 1, data + size), layout, std::nullopt};
    auto flat = FlattenImage(image, fixed512k);
    if (flat && flat.Value().bytes.size() > (fixed512k ? kFixedFlatBytes : kMaxFlatBytes)) std::abort();
    (void)PrepareSrecForFlash(std::move(image));
    return 0;
}
