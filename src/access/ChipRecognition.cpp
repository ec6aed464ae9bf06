#include "access/ChipRecognition.h"

#include <cctype>

namespace {

bool HasNamePrefix(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

}  // namespace

ChipType RecogniseChipType(const std::function<uint32_t(uint32_t offset)>& readRegister, std::string_view serialText) {
    const uint32_t bridgeId = readRegister(kBridgeIdRegister) >> 16;
    if (bridgeId == 0x6271) return Chip6271;
    if (bridgeId == 0x6273) return Chip6273;
    if ((readRegister(kQ620IdRegister) >> 16) == 0x0620) return ChipQ620;
    if (HasNamePrefix(serialText, "Pci6275")) return Chip6275;
    return ChipNone;
}
