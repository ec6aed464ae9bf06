/*
 * Reads and writes compressed images. RecordReader::Next walks records from the image start,
 * checking each header and data length against the image and the address space. It keeps the first
 * fault, so later calls return false at once. RecordWriter appends each header and its data,
 * padding when the layout asks, and Finish adds the all-zero end record. CheckImageSize and
 * CheckRecordSpan are the limits that both sides apply.
 */
#include "download/CompressedImage.h"

namespace {

constexpr uint64_t kAddressSpaceEnd = uint64_t{1} << 32;

}  // namespace

bool RecordReader::Next(ImageRecord& record) {
    if (m_fault) return false;
    // Written so that no subtraction wraps: an image under 8 bytes, or an offset within 8 bytes of
    // its end, has no room for another header.
    if (m_image.size() < kRecordHeaderBytes || m_offset > m_image.size() - kRecordHeaderBytes) {
        m_fault = ImageFailure(FormatReason("the image ends at byte %zu without its end record", m_image.size()));
        return false;
    }
    const uint8_t* header = m_image.data() + m_offset;
    const uint32_t address = LoadWord32(m_layout.address, header);
    const uint32_t length = LoadWord32(m_layout.length, header + 4);
    // Both words zero is the end record. No fault is set, so Fault() stays empty.
    if (address == 0 && length == 0) return false;
    const size_t dataOffset = m_offset + kRecordHeaderBytes;
    // After the check above, dataOffset is at most the image size, so this subtraction does not
    // wrap.
    if (length > m_image.size() - dataOffset) {
        m_fault = ImageFailure(
            FormatReason("the record at byte %zu (address %08Xh, length %u) runs past the end of the image "
                         "(%zu bytes)",
                         m_offset, address, length, m_image.size()));
        return false;
    }
    if (auto wraps = CheckRecordSpan(address, length)) {
        m_fault = std::move(wraps);
        return false;
    }
    record = ImageRecord{m_offset, address, m_image.subspan(dataOffset, length)};
    m_offset = dataOffset + length;
    // Padding may carry the offset past the image end. The next call then reports a missing end
    // record.
    if (m_layout.padded) m_offset = AlignUp4(m_offset);
    return true;
}

// The data spans in the returned records point into `image`, which must outlive them.
ImageOutcome<std::vector<ImageRecord>> ReadRecords(std::span<const uint8_t> image, RecordLayout layout) {
    RecordReader reader(image, layout);
    std::vector<ImageRecord> records;
    ImageRecord record;
    while (reader.Next(record)) records.push_back(record);
    if (reader.Fault()) return *reader.Fault();
    return records;
}

std::optional<ImageError> CheckImageSize(size_t bytes) {
    if (bytes <= kMaxImageBytes) return std::nullopt;
    // Shifting by 20 turns bytes into megabytes: 16 MB for the 16 << 20 limit.
    return ImageFailure(FormatReason("the image would take %zu bytes, more than the %zu MB any board can take", bytes,
                                     kMaxImageBytes >> 20));
}

std::optional<ImageError> CheckRecordSpan(uint32_t address, uint64_t length) {
    // The end is 64-bit so that it cannot wrap itself.
    if (uint64_t{address} + length <= kAddressSpaceEnd) return std::nullopt;
    return ImageFailure(FormatReason("the record at %08Xh, %llu bytes long, runs past the top of the address space",
                                     address, static_cast<unsigned long long>(length)));
}

RecordWriter::RecordWriter(RecordLayout layout, size_t expectedBytes) : m_layout(layout) {
    m_bytes.reserve(expectedBytes);
}

void RecordWriter::Header(uint32_t address, uint32_t length) {
    uint8_t header[kRecordHeaderBytes];
    StoreWord32(m_layout.address, header, address);
    StoreWord32(m_layout.length, header + 4, length);
    m_bytes.insert(m_bytes.end(), header, header + kRecordHeaderBytes);
}

// Pads with zero bytes. A size already on a multiple of 4 is left as it is.
void RecordWriter::AlignTo4() { m_bytes.resize(AlignUp4(m_bytes.size()), 0); }

std::optional<ImageError> RecordWriter::Append(uint32_t address, std::span<const uint8_t> data) {
    // Checked before Header, so a refused record leaves the buffer unchanged.
    if (auto wraps = CheckRecordSpan(address, data.size())) return wraps;
    Header(address, static_cast<uint32_t>(data.size()));
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    if (m_layout.padded) AlignTo4();
    return std::nullopt;
}

std::optional<ImageError> RecordWriter::AppendZeroFill(uint32_t address, uint32_t length) {
    if (auto wraps = CheckRecordSpan(address, length)) return wraps;
    Header(address, length);
    m_bytes.resize(m_bytes.size() + length, 0);
    if (m_layout.padded) AlignTo4();
    return std::nullopt;
}

std::vector<uint8_t> RecordWriter::Finish(bool alignEnd) {
    // The end record is 8 zero bytes: an address and a length of 0.
    m_bytes.resize(m_bytes.size() + kRecordHeaderBytes, 0);
    if (alignEnd) AlignTo4();
    // The buffer is moved out, so the writer is left with no bytes.
    return std::move(m_bytes);
}

ImageOutcome<CompressedImage> WrapBinary(std::span<const uint8_t> bytes, uint32_t loadAddress, bool bigEndian) {
    if (bytes.empty()) return ImageFailure("there are no bytes to wrap");
    // One record header plus the end record's header.
    const size_t total = bytes.size() + 2 * kRecordHeaderBytes;
    if (auto tooLarge = CheckImageSize(total)) return *tooLarge;
    const RecordLayout layout = RecordLayout::Uniform(bigEndian, false);
    RecordWriter writer(layout, total);
    if (auto wraps = writer.Append(loadAddress, bytes)) return *wraps;
    return CompressedImage{writer.Finish(), layout, std::nullopt};
}
