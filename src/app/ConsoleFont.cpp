/*
 * Converts the console font to and from its 60-byte stored layout: five little-endian 32-bit
 * integers at offsets 0 to 19, eight single-byte fields at 20 to 27 and the 32-byte face name at
 * 28 to 59. The face name is a zero-padded char array rather than a string, so its stored width
 * stays fixed.
 */
#include "app/ConsoleFont.h"

#include <algorithm>
#include <cstring>

#include "access/ByteOrder.h"

// A name with no zero among its 32 bytes, which Deserialize can produce, is cut at 32 characters.
std::string ConsoleFont::FaceName() const { return std::string(faceName.data(), strnlen(faceName.data(), faceName.size())); }

void ConsoleFont::SetFaceName(const std::string& name) {
    // Zeroing first and copying at most 31 bytes keeps a terminator: a 40-character name keeps its
    // first 31.
    faceName.fill('\0');
    std::copy_n(name.data(), std::min(name.size(), faceName.size() - 1), faceName.data());
}

std::array<uint8_t, ConsoleFont::kStoredSize> ConsoleFont::Serialize() const {
    std::array<uint8_t, kStoredSize> out{};
    const int32_t ints[] = {height, width, escapement, orientation, weight};
    for (size_t i = 0; i < 5; ++i) StoreLe32(out.data() + 4 * i, static_cast<uint32_t>(ints[i]));
    const uint8_t bytes[] = {italic, underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily};
    std::memcpy(out.data() + 20, bytes, sizeof bytes);
    // All 32 bytes go out, padding zeros included.
    std::memcpy(out.data() + 28, faceName.data(), faceName.size());
    return out;
}

ConsoleFont ConsoleFont::Deserialize(std::span<const uint8_t, kStoredSize> bytes) {
    const uint8_t* p = bytes.data();
    ConsoleFont f;
    int32_t* ints[] = {&f.height, &f.width, &f.escapement, &f.orientation, &f.weight};
    for (size_t i = 0; i < 5; ++i) *ints[i] = static_cast<int32_t>(LoadLe32(p + 4 * i));
    uint8_t* fields[] = {&f.italic, &f.underline, &f.strikeOut, &f.charSet, &f.outPrecision, &f.clipPrecision, &f.quality, &f.pitchAndFamily};
    for (size_t i = 0; i < 8; ++i) *fields[i] = p[20 + i];
    // The bytes are taken as stored; no terminator is forced.
    std::memcpy(f.faceName.data(), p + 28, f.faceName.size());
    return f;
}
