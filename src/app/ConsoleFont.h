#pragma once
// The console's font description as the properties file stores it (60 bytes).

#include <array>
#include <cstdint>
#include <span>
#include <string>

struct ConsoleFont {
    static constexpr size_t kStoredSize = 60;

    int32_t height = 14;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0x31;  // fixed pitch, modern family
    std::array<char, 32> faceName{'C', 'o', 'u', 'r', 'i', 'e', 'r'};

    std::string FaceName() const;
    void SetFaceName(const std::string& name);  // truncated to 31 characters

    std::array<uint8_t, kStoredSize> Serialize() const;
    static ConsoleFont Deserialize(std::span<const uint8_t, kStoredSize> bytes);

    bool operator==(const ConsoleFont&) const = default;
};
