#pragma once
// The compressed binary: the board monitor's record format and the common
// intermediate of every image conversion. Each record is a load address, a
// data length n and n data bytes; a record whose address and length are both
// 0 ends the image. How the two header words are ordered and whether records
// are padded to 4 bytes depends on the producer, so an image carries its
// layout with it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "download/ImageOutcome.h"
#include "download/WordOrder.h"

struct RecordLayout {
    WordOrder address = WordOrder::Little;
    WordOrder length = WordOrder::Little;
    bool padded = false;  // each record starts at a multiple of 4 from the image start

    static RecordLayout Uniform(bool bigEndian, bool padded) {
        return RecordLayout{OrderFor(bigEndian), OrderFor(bigEndian), padded};
    }
};

struct CompressedImage {
    std::vector<uint8_t> bytes;
    RecordLayout layout;
    std::optional<uint32_t> entryPoint;
};

// One record of an image; data points into the image.
struct ImageRecord {
    size_t offset = 0;  // of the record header
    uint32_t address = 0;
    std::span<const uint8_t> data;

    uint32_t Length() const { return static_cast<uint32_t>(data.size()); }
};

constexpr size_t kRecordHeaderBytes = 8;

// Where a padded layout's next record starts after `offset` bytes.
inline size_t AlignUp4(size_t offset) { return (offset + 3) & ~size_t{3}; }

// No image the board can take comes near this; it bounds what a converter
// may expand a file into (zero-filled sections) and keeps lengths in 32 bits.
constexpr size_t kMaxImageBytes = 16u << 20;

// Walks the records of an image up to its end record.
class RecordReader {
public:
    RecordReader(std::span<const uint8_t> image, RecordLayout layout) : m_image(image), m_layout(layout) {}

    // False at the end record, or at a record that runs past the end of the
    // image or past the top of the 32-bit address space, or an image
    // without an end record; Fault() then says which.
    bool Next(ImageRecord& record);
    const std::optional<ImageError>& Fault() const { return m_fault; }

private:
    std::span<const uint8_t> m_image;
    RecordLayout m_layout;
    size_t m_offset = 0;
    std::optional<ImageError> m_fault;
};

// The records before the end record, or the reader's fault.
ImageOutcome<std::vector<ImageRecord>> ReadRecords(std::span<const uint8_t> image, RecordLayout layout);

// Fails when an image of this many bytes would exceed kMaxImageBytes.
std::optional<ImageError> CheckImageSize(size_t bytes);

// Fails when `length` bytes at `address` run past the top of the 32-bit
// address space: no board holds them, and their end would wrap to 0. Every
// producer and reader of records asks this one question.
std::optional<ImageError> CheckRecordSpan(uint32_t address, uint64_t length);

// Builds an image record by record.
class RecordWriter {
public:
    RecordWriter(RecordLayout layout, size_t expectedBytes);

    // Each fails, writing nothing, on a record that CheckRecordSpan refuses.
    [[nodiscard]] std::optional<ImageError> Append(uint32_t address, std::span<const uint8_t> data);
    [[nodiscard]] std::optional<ImageError> AppendZeroFill(uint32_t address, uint32_t length);
    // Adds the end record, then zero bytes up to a multiple of 4 when asked.
    std::vector<uint8_t> Finish(bool alignEnd = false);

private:
    void Header(uint32_t address, uint32_t length);
    void AlignTo4();

    RecordLayout m_layout;
    std::vector<uint8_t> m_bytes;
};

// One record holding the bytes at loadAddress, header words in the order
// bigEndian selects, no padding. Fails on no input and on bytes that run
// past the top of the address space.
ImageOutcome<CompressedImage> WrapBinary(std::span<const uint8_t> bytes, uint32_t loadAddress, bool bigEndian);
