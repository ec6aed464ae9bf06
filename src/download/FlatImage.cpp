/*
 * Turns a record image into one flat byte range starting at its lowest address. MeasureFlatImage
 * walks the records to find the lowest start and the highest end, notes whether they arrive in
 * ascending order, and enforces the size limits. FlattenImage copies each record into a
 * zero-filled buffer at its offset. PutFlatImage sends the same bytes through a callback in blocks
 * of kFlatPieceBytes: straight from the records, with zeros in the gaps, when they ascend,
 * otherwise from a fully built image.
 */
#include "download/FlatImage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Gathers the image into one block and hands each full block on.
class PieceGatherer {
public:
    explicit PieceGatherer(const BytePut& put) : m_put(put) {}

    bool Add(std::span<const uint8_t> bytes) {
        while (!bytes.empty()) {
            // Takes only what fits in the rest of the current block; a full block is handed on
            // before the loop continues.
            const size_t part = std::min(bytes.size(), m_block.size() - m_used);
            std::memcpy(m_block.data() + m_used, bytes.data(), part);
            bytes = bytes.subspan(part);
            if (!Advance(part)) return false;
        }
        return true;
    }

    bool AddZeros(size_t count) {
        while (count > 0) {
            const size_t part = std::min(count, m_block.size() - m_used);
            std::memset(m_block.data() + m_used, 0, part);
            count -= part;
            if (!Advance(part)) return false;
        }
        return true;
    }

    // A partly filled block goes out last; an image that is an exact multiple of the block size
    // sends no empty piece.
    bool Finish() { return m_used == 0 || m_put(std::span<const uint8_t>(m_block.data(), m_used)); }

private:
    bool Advance(size_t count) {
        m_used += count;
        if (m_used < m_block.size()) return true;
        // m_used is reset before the put, so a refused block still leaves the gatherer empty.
        m_used = 0;
        return m_put(m_block);
    }

    // Only a reference is held, so the gatherer must not outlive the put function.
    const BytePut& m_put;
    std::array<uint8_t, kFlatPieceBytes> m_block{};
    size_t m_used = 0;
};

FlatImage BuildFlatImage(std::span<const uint8_t> image, RecordLayout layout, const FlatExtent& extent) {
    FlatImage flat;
    flat.base = extent.base;
    flat.bytes.assign(extent.size, 0);
    RecordReader copy(image, layout);
    ImageRecord record;
    while (copy.Next(record))
        if (!record.data.empty())
            std::memcpy(flat.bytes.data() + (record.address - flat.base), record.data.data(), record.data.size());
    return flat;
}

}  // namespace

ImageOutcome<FlatExtent> MeasureFlatImage(std::span<const uint8_t> image, RecordLayout layout, bool fixed512k) {
    if (image.empty()) return ImageFailure("there is no image to flatten");

    // Ends are 64-bit; the reader has refused records past the top of the address space.
    uint64_t low = UINT64_MAX;
    uint64_t high = 0;
    bool ascending = true;
    RecordReader walk(image, layout);
    ImageRecord record;
    while (walk.Next(record)) {
        // The 64-bit sum keeps the end from wrapping: FFFFF000h plus 1000h is 100000000h.
        const uint64_t end = uint64_t{record.address} + record.Length();
        if (fixed512k && end > kFixedFlatBytes)
            return ImageFailure(
                FormatReason("the record at %08Xh, %u bytes long, lies outside the 512 KB image (0 to 7FFFFh)",
                             record.address, record.Length()));
        // low > high holds only before the first record is seen. A record counts as ascending only
        // when it starts at or after the highest end so far, so overlapping or backward records
        // clear the flag.
        ascending = ascending && (low > high || record.address >= high);
        low = std::min<uint64_t>(low, record.address);
        high = std::max(high, end);
        if (high - low > kMaxFlatBytes)
            return ImageFailure(
                FormatReason("the records span %08llXh to %08llXh, more than the 1 MB a flat image may hold",
                             static_cast<unsigned long long>(low), static_cast<unsigned long long>(high)));
    }
    if (walk.Fault()) return *walk.Fault();
    // With fixed512k, an image with no records still measures as the whole 512 KB.
    if (low > high && !fixed512k) return ImageFailure("the image holds no records");
    if (fixed512k) return FlatExtent{0, kFixedFlatBytes, ascending};
    return FlatExtent{static_cast<uint32_t>(low), static_cast<size_t>(high - low), ascending};
}

ImageOutcome<FlatImage> FlattenImage(std::span<const uint8_t> image, RecordLayout layout, bool fixed512k) {
    auto extent = MeasureFlatImage(image, layout, fixed512k);
    if (!extent) return extent.Error();
    return BuildFlatImage(image, layout, extent.Value());
}

bool PutFlatImage(std::span<const uint8_t> image, RecordLayout layout, const FlatExtent& extent, const BytePut& put) {
    PieceGatherer pieces(put);
    // Out-of-order or overlapping records need the fully built image so the later bytes win,
    // exactly as in FlattenImage.
    if (!extent.ascending) return pieces.Add(BuildFlatImage(image, layout, extent).bytes) && pieces.Finish();
    size_t written = 0;
    RecordReader walk(image, layout);
    ImageRecord record;
    while (walk.Next(record)) {
        if (record.data.empty()) continue;
        const size_t offset = record.address - extent.base;
        // With ascending records offset is never below written, so the gap of zeros never goes
        // negative.
        if (!pieces.AddZeros(offset - written) || !pieces.Add(record.data)) return false;
        written = offset + record.data.size();
    }
    // Trailing zeros fill out to extent.size, which pads a fixed512k image to 512 KB.
    return pieces.AddZeros(extent.size - written) && pieces.Finish();
}
