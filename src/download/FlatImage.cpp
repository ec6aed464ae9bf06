#include "download/FlatImage.h"

#include <algorithm>
#include <cstring>

ImageOutcome<FlatImage> FlattenImage(std::span<const uint8_t> image, RecordLayout layout, bool fixed512k) {
    if (image.empty()) return ImageFailure("there is no image to flatten");

    // Ends are 64-bit; the reader has refused records past the top of the address space.
    uint64_t low = UINT64_MAX;
    uint64_t high = 0;
    RecordReader walk(image, layout);
    ImageRecord record;
    while (walk.Next(record)) {
        const uint64_t end = uint64_t{record.address} + record.Length();
        if (fixed512k && end > kFixedFlatBytes)
            return ImageFailure(
                FormatReason("the record at %08Xh, %u bytes long, lies outside the 512 KB image (0 to 7FFFFh)",
                             record.address, record.Length()));
        low = std::min<uint64_t>(low, record.address);
        high = std::max(high, end);
        if (high - low > kMaxFlatBytes)
            return ImageFailure(
                FormatReason("the records span %08llXh to %08llXh, more than the 1 MB a flat image may hold",
                             static_cast<unsigned long long>(low), static_cast<unsigned long long>(high)));
    }
    if (walk.Fault()) return *walk.Fault();
    if (low > high && !fixed512k) return ImageFailure("the image holds no records");

    FlatImage flat;
    flat.base = fixed512k ? 0 : static_cast<uint32_t>(low);
    flat.bytes.assign(fixed512k ? kFixedFlatBytes : static_cast<size_t>(high - low), 0);
    RecordReader copy(image, layout);
    while (copy.Next(record))
        if (!record.data.empty())
            std::memcpy(flat.bytes.data() + (record.address - flat.base), record.data.data(), record.data.size());
    return flat;
}
