/*
 * Tells an image type from a file's contents by checking, in a fixed order, COFF magic, ELF magic
 * and the S-record text shape, and calls everything else binary. A file that matches a magic or
 * the shape but fails the further check is not passed on as binary. It fails with a reason naming
 * the format it resembled, so the user must choose the type.
 */
#include "download/ImageFormatDetect.h"

#include <algorithm>
#include <array>

#include "download/CoffImage.h"
#include "download/ElfImage.h"
#include "download/SrecImage.h"

namespace {

constexpr uint8_t kEndOfText = 0x1A;  // left at the end by some older tools

// True for printable ASCII 20h to 7Eh and for CR, LF, tab and the end-of-text byte; NUL and every
// byte from 80h up stay false.
constexpr std::array<bool, 256> MakeTextTable() {
    std::array<bool, 256> table{};
    for (size_t c = 0x20; c < 0x7F; ++c) table[c] = true;
    table['\r'] = table['\n'] = table['\t'] = table[kEndOfText] = true;
    return table;
}
constexpr std::array<bool, 256> kIsText = MakeTextTable();

// Enough of the start to tell text from binary; the S-record converter
// checks every line of the rest.
constexpr size_t kShapeBytes = 4096;

bool IsText(std::span<const uint8_t> start) {
    return std::all_of(start.begin(), start.end(), [](uint8_t c) { return kIsText[c]; });
}

ImageError Ambiguous(std::string_view format, const std::string& why) {
    return ImageFailure("the file begins like " + std::string(format) + " but does not fit it: " + why);
}

}  // namespace

ImageOutcome<ImageFormat> DetectImageFormat(std::span<const uint8_t> file) {
    if (file.empty()) return ImageFailure("the file is empty");
    // COFF is tried first, so a file carrying the COFF magic is never checked for the ELF magic or
    // the S-record shape.
    if (HasCoffMagic(file)) {
        auto header = ReadCoffHeader(file);
        if (!header) return Ambiguous("COFF", header.Error().reason);
        return ImageCoff;
    }
    if (HasElfMagic(file)) {
        if (file.size() < kElfHeaderBytes) return Ambiguous("IBM ELF", "it is shorter than its header");
        return ImageElf;
    }
    if (HasSrecShape(file)) {
        // Only the first kShapeBytes are scanned: a 1 MB file costs 4096 lookups, and a 100-byte
        // file is scanned whole.
        if (!IsText(file.first(std::min(file.size(), kShapeBytes))))
            return Ambiguous("S-records", "it holds bytes that are not text");
        return ImageSrec;
    }
    return ImageBinary;
}

std::string_view ImageFormatName(ImageFormat format) {
    switch (format) {
        case ImageCoff: return "COFF";
        case ImageElf: return "IBM ELF";
        case ImageBinary: return "binary";
        case ImageSrec: return "S-record";
        case ImageNone: break;
    }
    return "unknown";
}
