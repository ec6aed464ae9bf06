// S-record files made by objcopy from random bytes flatten back to exactly
// those bytes, with and without the line end on the last line.
#include <gtest/gtest.h>

#include <random>

#include "ImageFixtures.h"
#include "ProcessRunner.h"
#include "download/FlatImage.h"
#include "download/SrecImage.h"

namespace {

struct RoundTrip : NamedCase {
    // address plus size may reach exactly the top of the 32-bit space, as in the one-megabyte row:
    // 0xFFF00000 + 0x100000.
    size_t size;
    uint32_t address;
    std::vector<std::string> options;  // objcopy options besides the address
};

class ObjcopyRoundTrips : public ::testing::TestWithParam<RoundTrip> {
protected:
    // Skips without objcopy. Seeding with the size gives each row its own repeatable data. objcopy
    // turns those bytes into data.mot at the row's address, and the final newline check lets the
    // test strip the last line end.
    void SetUp() override {
        if (std::string(TARVIK_OBJCOPY).empty()) GTEST_SKIP() << "objcopy not found";
        std::mt19937 random(static_cast<unsigned>(GetParam().size));
        m_data.resize(GetParam().size);
        for (uint8_t& byte : m_data) byte = static_cast<uint8_t>(random());
        std::vector<std::string> args = {
            "-I", "binary", "-O", "srec", "--change-addresses", std::to_string(GetParam().address)};
        args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
        args.push_back(m_dir.Write("data.bin", m_data));
        args.push_back(m_dir.Path("data.mot"));
        const ProcessResult made = m_dir.Run(TARVIK_OBJCOPY, args);
        ASSERT_EQ(made.status, 0) << made.err;
        m_srec = m_dir.Read("data.mot");
        ASSERT_EQ(m_srec.back(), '\n');
    }

    // Converts the S-record text, checks the end record's address, flattens and compares base and
    // bytes with what objcopy was given.
    void ExpectFlattensBack(const Bytes& text, bool bigEndian) {
        auto image = ConvertSrec(text, bigEndian);
        ASSERT_TRUE(image) << image.Error().Describe();
        EXPECT_EQ(image.Value().entryPoint, GetParam().address) << "from the end record on the last line";
        auto flat = FlattenImage(image.Value(), false);
        ASSERT_TRUE(flat) << flat.Error().reason;
        EXPECT_EQ(flat.Value().base, GetParam().address);
        EXPECT_TRUE(flat.Value().bytes == m_data) << "flat image differs from the bytes objcopy was given";
    }

    ScratchDir m_dir;
    Bytes m_data;
    Bytes m_srec;
};

// The original file is parsed with both byte-order flags; the copy with every trailing CR and LF
// stripped only with false.
TEST_P(ObjcopyRoundTrips, FlattenGivesBackTheBytes) {
    ExpectFlattensBack(m_srec, false);
    ExpectFlattensBack(m_srec, true);
    Bytes withoutLastLineEnd = m_srec;
    while (withoutLastLineEnd.back() == '\n' || withoutLastLineEnd.back() == '\r') withoutLastLineEnd.pop_back();
    ExpectFlattensBack(withoutLastLineEnd, false);
}

// objcopy picks S1, S2 or S3 records from the highest address.
INSTANTIATE_TEST_SUITE_P(
    RecordWidths, ObjcopyRoundTrips,
    ::testing::Values(RoundTrip{"s1_one_byte", 1, 0x0, {}}, RoundTrip{"s1", 4001, 0x1000, {}},
                      RoundTrip{"s1_long_lines", 30000, 0x2000, {"--srec-len", "64"}},
                      RoundTrip{"s2", 70001, 0x20000, {"--srec-len", "32"}},
                      RoundTrip{"s3_forced", 100003, 0x400000, {"--srec-forceS3"}},
                      RoundTrip{"s3_longest_lines", 65536, 0x80000000, {"--srec-forceS3", "--srec-len", "121"}},
                      RoundTrip{"s3_one_megabyte", 0x100000, 0xFFF00000, {"--srec-len", "8"}}),
    NameFromWhat());

}  // namespace
