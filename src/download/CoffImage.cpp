/*
 * Reads a COFF file's header and section table in the byte order its magic shows, then turns each
 * section of a loaded or zero-fill kind into one record of a compressed image. ConvertCoff checks
 * every kept section before writing anything: its data must lie inside the file, its span inside
 * the 32-bit address space, and the running total within kMaxImageBytes. The RecordWriter then
 * appends the planned sections in table order and finishes with an end record padded to 4 bytes.
 * The header's entry point goes with the image.
 */
#include "download/CoffImage.h"

#include <string>
#include <vector>

namespace {

constexpr uint16_t kMagicHostOrder = 0x0170;  // read little-endian
constexpr uint16_t kMagicReversed = 0x7001;
constexpr size_t kFileHeaderBytes = 20;
constexpr size_t kEntryPointOffset = 36;  // in the optional header
constexpr size_t kSectionEntryBytes = 44;

// Section flags, masked with kSectionKindMask, that the image takes.
constexpr uint32_t kSectionKindMask = 0xE8;
// A section's masked flags must equal one of these values exactly. Flags that combine two of the
// bits match neither list, and the section is skipped.
constexpr uint32_t kZeroFill[] = {0x08, 0x80};
constexpr uint32_t kLoaded[] = {0x20, 0x40};

struct Section {
    std::string name;
    uint32_t address = 0;
    uint32_t size = 0;
    uint32_t fileOffset = 0;
    uint32_t flags = 0;
};

// Reads one 44-byte table entry. The name takes at most 8 bytes and ends early at a zero byte,
// with unprintable bytes shown as '?'. The other fields are words at fixed offsets, in the file's
// order.
Section ReadSection(const uint8_t* entry, WordOrder order) {
    Section section;
    for (size_t i = 0; i < 8 && entry[i] != 0; ++i)
        section.name += (entry[i] >= 0x20 && entry[i] < 0x7F) ? static_cast<char>(entry[i]) : '?';
    section.address = LoadWord32(order, entry + 8);
    section.size = LoadWord32(order, entry + 16);
    section.fileOffset = LoadWord32(order, entry + 20);
    section.flags = LoadWord32(order, entry + 40);
    return section;
}

bool IsOneOf(uint32_t kind, const uint32_t (&kinds)[2]) { return kind == kinds[0] || kind == kinds[1]; }

}  // namespace

bool HasCoffMagic(std::span<const uint8_t> file) {
    if (file.size() < 2) return false;
    // The first two bytes 70 01 read as 0170h and mark a little-endian file; 01 70 read as 7001h
    // and mark a big-endian one.
    const uint16_t magic = LoadWord16(WordOrder::Little, file.data());
    return magic == kMagicHostOrder || magic == kMagicReversed;
}

ImageOutcome<CoffHeader> ReadCoffHeader(std::span<const uint8_t> file) {
    if (!HasCoffMagic(file)) {
        if (file.size() < 2) return ImageFailure(FormatReason("too short for a COFF header (%zu bytes)", file.size()));
        return ImageFailure(
            FormatReason("not a COFF file: magic %02X %02X, expected 70 01 or 01 70", file[0], file[1]));
    }
    // The entry point word ends at byte 40, so any shorter file fails here before a header field
    // is read.
    if (file.size() < kEntryPointOffset + 4)
        return ImageFailure(FormatReason("too short for the COFF headers (%zu bytes)", file.size()));
    CoffHeader header;
    header.order = LoadWord16(WordOrder::Little, file.data()) == kMagicHostOrder ? WordOrder::Little : WordOrder::Big;
    header.sectionCount = LoadWord16(header.order, file.data() + 2);
    // The section table follows the 20-byte file header and the optional header, whose size is the
    // word at byte 16.
    header.sectionTable = kFileHeaderBytes + LoadWord16(header.order, file.data() + 16);
    header.entryPoint = LoadWord32(header.order, file.data() + kEntryPointOffset);
    // There are at most 65535 entries of 44 bytes, so this product cannot overflow.
    const size_t tableEnd = header.sectionTable + header.sectionCount * kSectionEntryBytes;
    if (tableEnd > file.size())
        return ImageFailure(
            FormatReason("the section table (%u sections at byte %zu) runs past the end of the file (%zu bytes)",
                         header.sectionCount, header.sectionTable, file.size()));
    return header;
}

ImageOutcome<CompressedImage> ConvertCoff(std::span<const uint8_t> file) {
    auto header = ReadCoffHeader(file);
    if (!header) return header.Error();
    const WordOrder order = header.Value().order;

    // Plan the records first so that the output is sized from the sections.
    std::vector<Section> loaded;
    // Room for the end record plus up to 3 pad bytes that Finish(true) may add.
    size_t total = kRecordHeaderBytes + 3;
    for (uint16_t i = 0; i < header.Value().sectionCount; ++i) {
        Section section = ReadSection(file.data() + header.Value().sectionTable + i * kSectionEntryBytes, order);
        const uint32_t kind = section.flags & kSectionKindMask;
        if (section.size == 0 || !(IsOneOf(kind, kZeroFill) || IsOneOf(kind, kLoaded))) continue;
        // The offset is tested before it is subtracted from the file size, so the difference
        // cannot wrap.
        if (IsOneOf(kind, kLoaded) &&
            (section.fileOffset > file.size() || section.size > file.size() - section.fileOffset))
            return ImageFailure(
                FormatReason("section %u (%s): its data at byte %u, %u bytes long, runs past the end of the file "
                             "(%zu bytes)",
                             i + 1, section.name.c_str(), section.fileOffset, section.size, file.size()));
        if (auto wraps = CheckRecordSpan(section.address, section.size))
            return ImageFailure(FormatReason("section %u (%s): ", i + 1, section.name.c_str()) + wraps->reason);
        total += kRecordHeaderBytes + section.size;
        // Checked per section so that a huge zero-fill section fails before the output buffer is
        // reserved.
        if (auto tooLarge = CheckImageSize(total)) return *tooLarge;
        loaded.push_back(std::move(section));
    }

    const RecordLayout layout{order, order, false};
    RecordWriter writer(layout, total);
    for (const Section& section : loaded) {
        // A zero-fill section takes no bytes from the file; its record holds `size` zero bytes.
        auto fault = IsOneOf(section.flags & kSectionKindMask, kZeroFill)
                         ? writer.AppendZeroFill(section.address, section.size)
                         : writer.Append(section.address, file.subspan(section.fileOffset, section.size));
        if (fault) return *fault;
    }
    return CompressedImage{writer.Finish(true), layout, header.Value().entryPoint};
}
