#pragma once
// Small hand-built program images for the converter tests: COFF files,
// "IBM ELF" files, S-record lines and compressed images, in either byte order.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "download/CompressedImage.h"

using Bytes = std::vector<uint8_t>;

Bytes TextBytes(std::string_view text);
Bytes Counting(size_t count, uint8_t first = 0);  // first, first + 1, ...

struct CoffSection {
    std::string name;
    uint32_t address = 0;
    uint32_t size = 0;
    uint32_t flags = 0;
    Bytes data;               // placed after the section table when not empty
    uint32_t fileOffset = 0;  // used when data is empty
};

// A COFF file with an optional header of 28 bytes and the sections' data
// after the table; multi-byte fields in the given order.
Bytes CoffFile(WordOrder order, uint32_t entryPoint, const std::vector<CoffSection>& sections);

Bytes ElfFile(WordOrder order, uint32_t loadAddress, uint32_t entryPoint, const Bytes& data);

// One S-record line without its line end, with the right count and checksum.
std::string SrecLine(char type, uint32_t address, const Bytes& data = {});

struct TestRecord {
    uint32_t address = 0;
    Bytes data;
};

// A compressed image of these records, ended by the 0/0 record; written by
// hand, so that it may hold records no converter would write.
Bytes CompressedBytes(RecordLayout layout, const std::vector<TestRecord>& records);

// The records as ReadRecords sees them, for comparing with TestRecords.
std::vector<TestRecord> RecordsOf(const CompressedImage& image);

bool operator==(const TestRecord& a, const TestRecord& b);

// Base of the parameterised cases: its text names the case in test names
// and failure output.
struct NamedCase {
    const char* what;
};
std::ostream& operator<<(std::ostream& out, const NamedCase& named);

// Names parameterised cases after their "what" field.
struct NameFromWhat {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return TestName(info.param.what);
    }
    static std::string TestName(std::string_view what);
};

// Readable test failures.
void PrintTo(const TestRecord& record, std::ostream* out);
