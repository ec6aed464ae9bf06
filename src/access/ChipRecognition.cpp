/*
 * Tells the chip type of an open device from its identification registers, and falls back to its
 * name text for the 6275.
 */
#include "access/ChipRecognition.h"

#include <cctype>

#include "access/ChipFacts.h"

namespace {

bool HasNamePrefix(std::string_view text, std::string_view prefix) {
    // Only the prefix's length is compared, ignoring case, so "PCI6275-x" and "pci6275" both
    // match.
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

}  // namespace

ChipType RecogniseChipType(const std::function<uint32_t(uint32_t offset)>& readRegister, std::string_view serialText) {
    // The 6271 and 6273 keep their identification at one offset.
    const uint32_t bridgeId = readRegister(*k6271Facts.identification) >> 16;
    if (bridgeId == k6271Facts.typeCode) return Chip6271;
    if (bridgeId == k6273Facts.typeCode) return Chip6273;
    // This is reached only when the word at 70h names neither bridge, and its upper half must
    // equal 0x0620.
    if ((readRegister(*kQ620Facts.identification) >> 16) == kQ620Facts.typeCode) return ChipQ620;
    if (HasNamePrefix(serialText, "Pci6275")) return Chip6275;
    return ChipNone;
}
