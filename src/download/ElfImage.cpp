/*
 * Recognises an IBM ELF program image by its four-byte magic, which may appear in either of two
 * byte orders, and turns it into a compressed image holding a single record. The magic that
 * matches sets the word order used to read the load address and the entry point from fixed header
 * offsets. Every byte after the 32-byte header becomes that one record, placed at the load
 * address.
 */
#include "download/ElfImage.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<uint8_t, 4> kMagicLittle = {0x4F, 0x50, 0x52, 0x00};  // "OPR" and a zero byte
constexpr std::array<uint8_t, 4> kMagicBig = {0x00, 0x52, 0x50, 0x4F};
constexpr size_t kLoadAddressOffset = 4;
constexpr size_t kEntryPointOffset = 16;

// True only when the file holds at least the four magic bytes and they match exactly, so a shorter
// file never matches.
bool StartsWith(std::span<const uint8_t> file, const std::array<uint8_t, 4>& magic) {
    return file.size() >= magic.size() && std::equal(magic.begin(), magic.end(), file.begin());
}

}  // namespace

bool HasElfMagic(std::span<const uint8_t> file) {
    return StartsWith(file, kMagicLittle) || StartsWith(file, kMagicBig);
}

ImageOutcome<CompressedImage> ConvertElf(std::span<const uint8_t> file) {
    if (!HasElfMagic(file)) return ImageFailure("not an IBM ELF file: it does not begin with \"OPR\" and a zero byte");
    if (file.size() < kElfHeaderBytes)
        return ImageFailure(FormatReason("too short for the 32-byte IBM ELF header (%zu bytes)", file.size()));
    const std::span<const uint8_t> data = file.subspan(kElfHeaderBytes);
    if (data.empty()) return ImageFailure("the file holds no bytes to load after its 32-byte IBM ELF header");
    // The size checked counts the data plus two record headers, which is the same capacity the
    // writer is created with below.
    if (auto tooLarge = CheckImageSize(data.size() + 2 * kRecordHeaderBytes)) return *tooLarge;

    const WordOrder order = StartsWith(file, kMagicBig) ? WordOrder::Big : WordOrder::Little;
    // The address word is always big-endian, while the length word follows the order the file's
    // magic showed.
    const RecordLayout layout{WordOrder::Big, order, false};
    RecordWriter writer(layout, data.size() + 2 * kRecordHeaderBytes);
    // Append returns a failure when the data cannot be placed from the load address, and that
    // failure is returned unchanged.
    if (auto wraps = writer.Append(LoadWord32(order, file.data() + kLoadAddressOffset), data)) return *wraps;
    return CompressedImage{writer.Finish(), layout, LoadWord32(order, file.data() + kEntryPointOffset)};
}
