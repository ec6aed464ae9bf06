/*
 * Reads sysfs text attributes. ReadSmallFile loads a file of bounded size, and ParseHexNumber
 * reads a bare hexadecimal string. ReadHexAttribute joins the two, trimming trailing white space
 * first and refusing values above 32 bits.
 */
#include "access/sysfs/SysfsText.h"

#include <cctype>
#include <charconv>
#include <fstream>

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, size_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    // One byte past the limit is read so that an oversized file shows: with maxBytes 4096, a
    // 5000-byte file yields 4097 bytes and is refused.
    text.resize(maxBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return std::nullopt;
    const auto length = static_cast<size_t>(in.gcount());
    if (length > maxBytes) return std::nullopt;
    text.resize(length);
    return text;
}

std::optional<uint64_t> ParseHexNumber(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The whole text must be digits, so "5e2d\n" fails here; ReadHexAttribute trims the text
    // before it calls.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<uint32_t> ReadHexAttribute(const std::filesystem::path& file) {
    const auto text = ReadSmallFile(file);
    if (!text) return std::nullopt;
    std::string_view number(*text);
    while (!number.empty() && std::isspace(static_cast<unsigned char>(number.back()))) number.remove_suffix(1);
    const auto value = ParseHexNumber(number);
    if (!value || *value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<uint32_t>(*value);
}
