#pragma once
// What the board's monitor reports in its identity reply ("@"): fifteen
// fields separated by single blanks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct BoardIdentity {
    static constexpr uint32_t k64BitAddressing = 0x40;
    static constexpr uint32_t k64BitData = 0x80;
    static constexpr uint16_t kCapsEeprom = 0x80;           // "k"/"K" work
    static constexpr uint16_t kCapsSerialFlash = 0x400;     // FLASH images by serial download

    uint32_t versionWord = 0;  // version in bits 31-8, capability bits 6 and 7
    uint32_t regBaseLow = 0;
    uint32_t regBaseHigh = 0;
    uint16_t typeCode = 0;
    uint16_t boardCaps = 0;
    uint8_t eepromCode = 0;  // EepromType
    uint8_t flashCode = 0;   // FlashType
    uint32_t flashBaseReported = 0;
    uint32_t field9 = 0;
    uint32_t eepromBufLow = 0;
    uint32_t eepromBufHigh = 0;
    uint32_t field12 = 0;
    uint32_t flashDownloadWord = 0;
    uint32_t field14 = 0;
    uint32_t field15 = 0;

    bool operator==(const BoardIdentity&) const = default;
};

// The version word alone (field 1); nothing when the field is not a
// number, as when the reply is noise rather than an identity.
std::optional<uint32_t> ParseVersionWord(std::string_view replyText);
// Fields 2 to 15 into `identity`; field 1 is left to ParseVersionWord.
// Fields missing from a short reply read as 0 (names as none).
void ParseIdentityFields(std::string_view replyText, BoardIdentity& identity);

// The name tables of fields 6 and 7: exact, case-sensitive names.
uint8_t EepromCodeFromName(std::string_view name);  // EepromNone for any other text
uint8_t FlashCodeFromName(std::string_view name);   // FlashUnsupported for any other text
// The names a board reports for the codes (the first name of each code);
// empty for codes without a name.
std::string_view EepromNameFor(uint8_t eepromCode);
std::string_view FlashNameFor(uint8_t flashCode);

// "%d.%d%d" of bits 31-24, 23-16 and 15-8.
std::string VersionText(uint32_t versionWord);
