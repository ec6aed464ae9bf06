/*
 * Reads the board monitor's identity reply and maps memory-part names to codes and back.
 * ParseVersionWord reads field 1 strictly with iop::ParseReplyNumber. ParseIdentityFields splits
 * the reply on blanks and reads fields 2 to 15 leniently with iop::ParseNumber, matching fields 6
 * and 7 against two constant name tables. VersionText formats a version word.
 */
#include "serial/BoardIdentity.h"

#include <array>
#include <cstdio>
#include <vector>

#include "access/ChipTypes.h"
#include "serial/IopFrames.h"

namespace {

struct NamedCode {
    std::string_view name;
    uint8_t code;
};

// The tables are searched linearly; the first row whose name or code matches wins.
constexpr std::array<NamedCode, 7> kEepromNames{{
    {"Eeprom93CS46", EepromNM93CS46},
    {"Eeprom93CS56", EepromNM93CS56},
    {"Eeprom93CS66", EepromNM93CS66},
    {"EepromX24012", EepromX24012},
    {"EepromX24022", EepromX24022},
    {"EepromX24042", EepromType5},
    {"EepromX24162", EepromX24162},
}};

constexpr std::array<NamedCode, 4> kFlashNames{{
    {"AM29F40", FlashAM29F040},
    {"AM29LV040B", FlashAM29LV040B},
    {"AT49LV040", FlashAT49LV040},
    {"MBM29LV160", FlashMBM29LV160},
}};

template <size_t N>
uint8_t CodeFromName(const std::array<NamedCode, N>& table, std::string_view name, uint8_t otherwise) {
    for (const auto& row : table)
        if (row.name == name) return row.code;
    return otherwise;
}

template <size_t N>
std::string_view NameForCode(const std::array<NamedCode, N>& table, uint8_t code) {
    for (const auto& row : table)
        if (row.code == code) return row.name;
    return {};
}

// Field n (1-based) is the text after the (n-1)th blank, up to the end.
std::vector<std::string_view> SplitFields(std::string_view text) {
    // Each entry runs to the end of the text, so "a b c" gives "a b c", "b c", "c". Two blanks in
    // a row make an entry that starts with a blank, whose Word is empty.
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        fields.push_back(text.substr(start));
        const size_t blank = text.find(' ', start);
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return fields;
}

// The text up to the first blank, or all of it when there is none.
std::string_view Word(std::string_view field) { return field.substr(0, field.find(' ')); }

}  // namespace

std::optional<uint32_t> ParseVersionWord(std::string_view replyText) {
    // Field 1 is the first word of the whole reply. Non-hex text, more than 16 digits, or a value
    // above 32 bits all yield nothing.
    const auto value = iop::ParseReplyNumber(Word(replyText));
    if (!value || *value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(*value);
}

void ParseIdentityFields(std::string_view replyText, BoardIdentity& identity) {
    const std::vector<std::string_view> fields = SplitFields(replyText);
    // A field number past the count gives an empty view, which reads as 0 or as no name.
    auto field = [&](size_t number) { return number <= fields.size() ? fields[number - 1] : std::string_view(); };
    // ParseNumber reads the leading hex digits and ignores the rest of the field. The cast keeps
    // the low 32 bits.
    auto number = [&](size_t n) { return static_cast<uint32_t>(iop::ParseNumber(field(n))); };
    identity.regBaseLow = number(2);
    identity.regBaseHigh = number(3);
    // typeCode and boardCaps keep only the low 16 bits of their field.
    identity.typeCode = static_cast<uint16_t>(number(4));
    identity.boardCaps = static_cast<uint16_t>(number(5));
    // Word is needed because a field runs on to the end of the reply.
    identity.eepromCode = EepromCodeFromName(Word(field(6)));
    identity.flashCode = FlashCodeFromName(Word(field(7)));
    identity.flashBaseReported = number(8);
    identity.field9 = number(9);
    identity.eepromBufLow = number(10);
    identity.eepromBufHigh = number(11);
    identity.field12 = number(12);
    identity.flashDownloadWord = number(13);
    identity.field14 = number(14);
    identity.field15 = number(15);
}

uint8_t EepromCodeFromName(std::string_view name) { return CodeFromName(kEepromNames, name, EepromNone); }
uint8_t FlashCodeFromName(std::string_view name) { return CodeFromName(kFlashNames, name, FlashUnsupported); }
std::string_view EepromNameFor(uint8_t eepromCode) { return NameForCode(kEepromNames, eepromCode); }
std::string_view FlashNameFor(uint8_t flashCode) { return NameForCode(kFlashNames, flashCode); }

// Three bytes as decimals with no separator between the last two: 0x02100500 gives "2.165".
std::string VersionText(uint32_t versionWord) {
    char text[24];
    std::snprintf(text, sizeof text, "%d.%d%d", static_cast<int>(versionWord >> 24),
                  static_cast<int>((versionWord >> 16) & 0xFF), static_cast<int>((versionWord >> 8) & 0xFF));
    return text;
}
