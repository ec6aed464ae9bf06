/*
 * Builds small program images and S-record lines by hand for the converter tests, and turns
 * compressed images back into comparable records. Every multi-byte field goes through Put, which
 * writes the low bytes of a value in the requested byte order, so each builder makes big- and
 * little-endian variants from the same code. The builders keep no state and each returns a fresh
 * buffer. TestRecord equality, PrintTo and NameFromWhat let gtest compare records, print them
 * readably and derive test names from each case's text.
 */
#include "ImageFixtures.h"

#include <cctype>
#include <cstdio>

namespace {

// Appends the low `bytes` bytes of value, most significant first in big order and least
// significant first in little order; bytes above that width are dropped. Example: 0x0170 with 2
// bytes gives 01 70 big and 70 01 little.
void Put(Bytes& out, WordOrder order, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = order == WordOrder::Big ? 8 * (bytes - 1 - i) : 8 * i;
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// These sizes must match what CoffFile writes (2+2+4+4+4+2+2 = 20, 2+2+12+4+8 = 28, 8+16+16+4 =
// 44), because the offset of the section data is computed from them, not from the buffer.
constexpr size_t kCoffFileHeader = 20;
constexpr size_t kCoffOptionalHeader = 28;
constexpr size_t kCoffSectionEntry = 44;

}  // namespace

Bytes TextBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Byte i holds first + i modulo 256, so Counting(4) is 00 01 02 03 and Counting(3, 0xFE) is FE FF
// 00.
Bytes Counting(size_t count, uint8_t first) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

// Writes the file header, the optional header (entry point is its only caller-chosen field), one
// table entry per section, then all section data concatenated in table order.
Bytes CoffFile(WordOrder order, uint32_t entryPoint, const std::vector<CoffSection>& sections) {
    Bytes file;
    Put(file, order, 0x0170, 2);
    Put(file, order, static_cast<uint32_t>(sections.size()), 2);
    Put(file, order, 0, 4);  // time stamp
    Put(file, order, 0, 4);  // symbols
    Put(file, order, 0, 4);
    Put(file, order, kCoffOptionalHeader, 2);
    Put(file, order, 0, 2);  // flags
    Put(file, order, 0x010B, 2);
    Put(file, order, 0, 2);
    for (int i = 0; i < 3; ++i) Put(file, order, 0, 4);  // sizes
    Put(file, order, entryPoint, 4);
    for (int i = 0; i < 2; ++i) Put(file, order, 0, 4);  // text and data start

    // Data begins right after the table. Example: two sections give 20 + 28 + 2*44 = 136, so the
    // first section's data sits at 136 and the second at 136 plus the first's data size.
    uint32_t dataOffset =
        static_cast<uint32_t>(kCoffFileHeader + kCoffOptionalHeader + sections.size() * kCoffSectionEntry);
    Bytes data;
    for (const CoffSection& section : sections) {
        Bytes name(8, 0);
        // Names longer than 8 characters are cut to 8; shorter ones keep the zero bytes the buffer
        // was made with.
        std::copy(section.name.begin(), section.name.begin() + std::min<size_t>(8, section.name.size()), name.begin());
        file.insert(file.end(), name.begin(), name.end());
        Put(file, order, section.address, 4);
        Put(file, order, section.address, 4);
        // The size field is written as given, independent of data.size(), so a header may claim
        // more bytes than the file stores.
        Put(file, order, section.size, 4);
        // A section without data points at the caller's fileOffset, which lets a test aim a
        // section past the end of the file; such sections add nothing to dataOffset.
        Put(file, order, section.data.empty() ? section.fileOffset : dataOffset, 4);
        for (int i = 0; i < 4; ++i) Put(file, order, 0, 4);
        Put(file, order, section.flags, 4);
        data.insert(data.end(), section.data.begin(), section.data.end());
        dataOffset += static_cast<uint32_t>(section.data.size());
    }
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Four marker bytes in the chosen order, the load address at offset 4, the entry point at 16 and
// the data from 32. The gaps are filled with 0xEE: after marker and load address (8 bytes) the
// first resize adds 8 filler bytes, and after the entry point (20 bytes) the second adds 12.
Bytes ElfFile(WordOrder order, uint32_t loadAddress, uint32_t entryPoint, const Bytes& data) {
    Bytes file = order == WordOrder::Big ? Bytes{0x00, 0x52, 0x50, 0x4F} : Bytes{0x4F, 0x50, 0x52, 0x00};
    Put(file, order, loadAddress, 4);
    file.resize(16, 0xEE);
    Put(file, order, entryPoint, 4);
    file.resize(32, 0xEE);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Address width follows the type: 2 and 8 use 3 bytes, 3 and 7 use 4, every other type 2. The
// count byte covers address, data and checksum. The checksum is 0xFF minus the low byte of the sum
// of count, address and data. Example: type '1', address 0x10, data 00 01 02 03 gives count 7, sum
// 0x1D and checksum 0xE2, so the line is S107001000010203E2.
std::string SrecLine(char type, uint32_t address, const Bytes& data) {
    const int addressBytes = (type == '2' || type == '8') ? 3 : (type == '3' || type == '7') ? 4 : 2;
    Bytes body{static_cast<uint8_t>(addressBytes + data.size() + 1)};
    Put(body, WordOrder::Big, address, addressBytes);
    body.insert(body.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t b : body) sum += b;
    body.push_back(static_cast<uint8_t>(0xFF - (sum & 0xFF)));
    std::string line = {'S', type};
    char hex[3];
    for (uint8_t b : body) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        line += hex;
    }
    return line;
}

// Each record is an address and a length, each in its own byte order from layout, then the data.
// When layout.padded, zeros pad the stream up to AlignUp4 of its size after each record. Example:
// address 0x10 with 4 bytes, both orders big, gives 00 00 00 10 00 00 00 04 00 01 02 03, then the
// 8-byte 0/0 header.
Bytes CompressedBytes(RecordLayout layout, const std::vector<TestRecord>& records) {
    Bytes out;
    const auto header = [&](uint32_t address, uint32_t length) {
        Put(out, layout.address, address, 4);
        Put(out, layout.length, length, 4);
    };
    for (const TestRecord& record : records) {
        header(record.address, static_cast<uint32_t>(record.data.size()));
        out.insert(out.end(), record.data.begin(), record.data.end());
        if (layout.padded) out.resize(AlignUp4(out.size()), 0);
    }
    header(0, 0);
    return out;
}

// A read failure yields an empty vector, the same as an image with no records; each record's data
// is copied into its own Bytes.
std::vector<TestRecord> RecordsOf(const CompressedImage& image) {
    std::vector<TestRecord> out;
    auto records = ReadRecords(image.bytes, image.layout);
    if (!records) return out;
    for (const ImageRecord& record : records.Value())
        out.push_back(TestRecord{record.address, Bytes(record.data.begin(), record.data.end())});
    return out;
}

bool operator==(const TestRecord& a, const TestRecord& b) { return a.address == b.address && a.data == b.data; }

// Prints the address as 8 hex digits plus "h" and only the data length, e.g. {00000010h, 4 bytes};
// 16 chars hold the 9 printed characters and the terminator.
void PrintTo(const TestRecord& record, std::ostream* out) {
    char address[16];
    std::snprintf(address, sizeof address, "%08Xh", record.address);
    *out << "{" << address << ", " << record.data.size() << " bytes}";
}

// Every character that is not an ASCII letter or digit becomes an underscore, since gtest
// parameter names accept only those and underscores: "coff little" becomes coff_little. The
// unsigned char cast keeps isalnum defined for bytes above 127.
std::string NameFromWhat::TestName(std::string_view what) {
    std::string name(what);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// gtest uses this to show a case's text in failure output.
std::ostream& operator<<(std::ostream& out, const NamedCase& named) { return out << named.what; }
