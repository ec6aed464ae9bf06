#include "download/SrecImage.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kFlashAddressMask = 0x7FFFF;
constexpr int8_t kNotHex = -1;

constexpr std::array<int8_t, 256> MakeHexTable() {
    std::array<int8_t, 256> table{};
    for (int8_t& value : table) value = kNotHex;
    for (int c = 0; c < 10; ++c) table[static_cast<size_t>('0' + c)] = static_cast<int8_t>(c);
    for (int c = 0; c < 6; ++c) {
        table[static_cast<size_t>('A' + c)] = static_cast<int8_t>(10 + c);
        table[static_cast<size_t>('a' + c)] = static_cast<int8_t>(10 + c);
    }
    return table;
}
constexpr std::array<int8_t, 256> kHexValue = MakeHexTable();

bool IsLineEnd(uint8_t c) { return c == '\r' || c == '\n'; }

enum class RecordKind { Skip, Data, End };

struct RecordType {
    RecordKind kind = RecordKind::Skip;
    unsigned addressBytes = 0;
};

RecordType TypeOf(uint8_t digit) {
    switch (digit) {
        case '1': return {RecordKind::Data, 2};
        case '2': return {RecordKind::Data, 3};
        case '3': return {RecordKind::Data, 4};
        case '7': return {RecordKind::End, 4};
        case '8': return {RecordKind::End, 3};
        case '9': return {RecordKind::End, 2};
        default: return {};
    }
}

// Room for the records of `text`, sized once from its length. Every byte of
// a record line is two hex digits: a line of n characters holds its type,
// count, address (2 bytes at least) and checksum and at most (n - 10) / 2
// data bytes, so its record (header, data, padding) is at most 6 + n / 2
// bytes, which is never more than the line itself (a line with data has at
// least 12 characters). The end record comes on top.
size_t RecordBytesBound(std::span<const uint8_t> text) { return text.size() + kRecordHeaderBytes; }

// Walks the lines of an S-record text and writes their records.
class SrecParser {
public:
    SrecParser(bool bigEndian, std::span<const uint8_t> text)
        : m_layout(RecordLayout::Uniform(bigEndian, true)), m_writer(m_layout, RecordBytesBound(text)) {}

    std::optional<ImageError> Parse(std::span<const uint8_t> text);
    CompressedImage Finish() { return CompressedImage{m_writer.Finish(), m_layout, m_entryPoint}; }
    bool SawRecords() const { return m_sawRecords; }

private:
    // Parses the line at pos and leaves pos at its line end.
    std::optional<ImageError> ParseLine(std::span<const uint8_t> text, size_t& pos);
    ImageError LineFault(std::string reason) const { return ImageFailure(std::move(reason), m_lineNumber); }

    RecordLayout m_layout;
    RecordWriter m_writer;
    std::optional<uint32_t> m_entryPoint;
    bool m_sawRecords = false;
    size_t m_lineNumber = 0;
    std::array<uint8_t, 1 + kMaxSrecCount> m_bytes{};  // the count and what it covers
};

std::optional<ImageError> SrecParser::Parse(std::span<const uint8_t> text) {
    size_t pos = 0;
    while (pos < text.size()) {
        ++m_lineNumber;
        if (auto fault = ParseLine(text, pos)) return fault;
        // One line end: CR LF, or a lone CR or LF.
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return std::nullopt;
}

std::optional<ImageError> SrecParser::ParseLine(std::span<const uint8_t> text, size_t& pos) {
    const size_t start = pos;
    const bool blank = IsLineEnd(text[start]);
    const RecordType type = (!blank && text.size() - start >= 2) ? TypeOf(text[start + 1]) : RecordType{};

    // Hex pairs from the count byte on: count, address, data, checksum, as
    // many as the count says. On a record line they run up to its line end,
    // so decoding them also finds it; their sum is the checksum test.
    size_t pairCount = 0;
    unsigned sum = 0;
    // Decodes pairs up to the `end`th, stopping at one that is not hex.
    const auto decodeUpTo = [&](size_t end) {
        for (; pairCount < end; ++pairCount, pos += 2) {
            const int8_t high = kHexValue[text[pos]];
            const int8_t low = kHexValue[text[pos + 1]];
            if ((high | low) < 0) return;
            m_bytes[pairCount] = static_cast<uint8_t>(high << 4 | low);
            sum += m_bytes[pairCount];
        }
    };
    if (type.kind != RecordKind::Skip) {
        pos = start + 2;
        const size_t pairsInText = (text.size() - pos) / 2;
        decodeUpTo(std::min<size_t>(1, pairsInText));
        if (pairCount == 1) decodeUpTo(std::min<size_t>(1u + m_bytes[0], pairsInText));
    }
    const size_t stop = pos;
    while (pos < text.size() && !IsLineEnd(text[pos])) ++pos;
    if (pos - start > kMaxSrecLineChars)
        return LineFault(FormatReason("the line is %zu characters long, more than the %zu an S-record line may have",
                                      pos - start, kMaxSrecLineChars));
    if (type.kind == RecordKind::Skip) return std::nullopt;
    if (text[start] != 'S' && text[start] != 's') return LineFault("the line does not begin with \"S\"");

    // Where decoding stopped short of the line end, a character is not hex;
    // a lone last digit is a pair cut short.
    const size_t notHex = stop < pos && kHexValue[text[stop]] >= 0 ? stop + 1 : stop;
    if (pairCount == 0)
        return LineFault(notHex < pos ? "the count is not two hex digits" : "the line ends before its count");
    const unsigned count = m_bytes[0];
    if (count < type.addressBytes + 1u)
        return LineFault(FormatReason("the count %02Xh is too small for an S%c record", count, text[start + 1]));
    if (pairCount < count + 1u) {
        if (notHex < pos) return LineFault(FormatReason("a non-hex character at column %zu", notHex - start + 1));
        return LineFault(
            FormatReason("the line holds %zu bytes after its count, the count says %u", pairCount - 1, count));
    }

    if ((sum & 0xFF) != 0xFF)
        return LineFault(FormatReason("checksum %02Xh does not match the record (expected %02Xh)", m_bytes[count],
                                      static_cast<unsigned>(0xFF - ((sum - m_bytes[count]) & 0xFF))));

    uint32_t address = 0;
    for (unsigned i = 1; i <= type.addressBytes; ++i) address = address << 8 | m_bytes[i];
    m_sawRecords = true;
    if (type.kind == RecordKind::End) {
        m_entryPoint = address;
        return std::nullopt;
    }
    // A record without data would read as the end record when its address is 0.
    const unsigned dataBytes = count - type.addressBytes - 1;
    if (dataBytes == 0) return std::nullopt;
    if (auto wraps = m_writer.Append(address, std::span<const uint8_t>(&m_bytes[1 + type.addressBytes], dataBytes)))
        return LineFault(wraps->reason);
    return std::nullopt;
}

}  // namespace

ImageOutcome<CompressedImage> ConvertSrec(std::span<const uint8_t> text, bool bigEndian) {
    SrecParser parser(bigEndian, text);
    if (auto fault = parser.Parse(text)) return *fault;
    if (!parser.SawRecords()) return ImageFailure("the file holds no S1, S2, S3, S7, S8 or S9 line");
    return parser.Finish();
}

ImageOutcome<CompressedImage> PrepareSrecForFlash(CompressedImage image) {
    if (image.bytes.empty()) return ImageFailure("there is no image to prepare");
    RecordReader reader(image.bytes, image.layout);
    ImageRecord record;
    while (reader.Next(record))
        StoreWord32(image.layout.address, image.bytes.data() + record.offset, record.address & kFlashAddressMask);
    if (reader.Fault()) return *reader.Fault();
    return image;
}

bool HasSrecShape(std::span<const uint8_t> text) {
    size_t pos = 0;
    while (pos < text.size() && IsLineEnd(text[pos])) ++pos;
    return text.size() - pos >= 2 && (text[pos] == 'S' || text[pos] == 's') && text[pos + 1] >= '0' &&
           text[pos + 1] <= '9';
}
