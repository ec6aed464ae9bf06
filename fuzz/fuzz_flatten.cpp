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
    // Written piece by piece from the records, the image is the one built in memory.
    if (flat) {
        auto extent = MeasureFlatImage(image.bytes, image.layout, fixed512k);
        std::vector<uint8_t> streamed;
        const BytePut collect = [&](std::span<const uint8_t> piece) {
            streamed.insert(streamed.end(), piece.begin(), piece.end());
            return true;
        };
        if (!extent || !PutFlatImage(image.bytes, image.layout, extent.Value(), collect)) std::abort();
        if (streamed != flat.Value().bytes || extent.Value().base != flat.Value().base) std::abort();
    }
    (void)PrepareSrecForFlash(std::move(image));
    return 0;
}
