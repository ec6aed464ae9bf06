// tarvik-image as a user runs it: results, error reports, exit status and
// output files that are written whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "ImageFixtures.h"
#include "ProcessRunner.h"

namespace {

const std::string kTool = TARVIK_IMAGE_TOOL;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ImageTool : public ::testing::Test {
protected:
    // Each test gets a fresh ScratchDir, removed with its contents when the fixture is destroyed.
    ProcessResult Tool(const std::vector<std::string>& args) const { return m_dir.Run(kTool, args); }

    ScratchDir m_dir;
};

// The span's upper end is one past the last byte: the record at 0x120 with 5 bytes ends at 0x125.
// The entry point comes from the S9 line.
TEST_F(ImageTool, InfoListsRecordsSpanAndEntry) {
    const std::string file =
        m_dir.Write("app.mot", TextBytes(SrecLine('1', 0x100, Counting(16)) + "\n" + SrecLine('1', 0x120, Counting(5)) +
                                         "\n" + SrecLine('9', 0x104)));
    const ProcessResult result = Tool({"info", file});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "format: S-record\n"
              "record: address 00000100h, length 16\n"
              "record: address 00000120h, length 5\n"
              "span: 00000100h to 00000125h\n"
              "entry point: 00000104h\n");
}

TEST_F(ImageTool, FlattenMatchesObjcopyAlsoWithoutTheLastLineEnd) {
    if (std::string(TARVIK_OBJCOPY).empty()) GTEST_SKIP() << "objcopy not found";
    // A fixed seed gives the same 50000 bytes on every run.
    std::mt19937 random(7);
    Bytes data(50000);
    for (uint8_t& byte : data) byte = static_cast<uint8_t>(random());
    const std::string bin = m_dir.Write("data.bin", data);
    ASSERT_EQ(m_dir
                  .Run(TARVIK_OBJCOPY, {"-I", "binary", "-O", "srec", "--srec-forceS3", "--change-addresses", "0x30000",
                                        bin, m_dir.Path("data.mot")})
                  .status,
              0);
    // Drops the final newline, and the carriage return before it if objcopy wrote CRLF, so cut.mot
    // ends its last line without a line end.
    Bytes cut = m_dir.Read("data.mot");
    cut.pop_back();
    if (cut.back() == '\r') cut.pop_back();
    m_dir.Write("cut.mot", cut);

    // Both files must flatten to objcopy's own binary output and to the original bytes, with the
    // base taken from --change-addresses.
    for (const std::string name : {"data.mot", "cut.mot"}) {
        ASSERT_EQ(
            m_dir.Run(TARVIK_OBJCOPY, {"-I", "srec", "-O", "binary", m_dir.Path(name), m_dir.Path("ref.bin")}).status,
            0);
        const ProcessResult result = Tool({"flatten", m_dir.Path(name), "-o", m_dir.Path("out.bin")});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "base 00030000h, size 50000 bytes\n");
        EXPECT_TRUE(m_dir.Read("out.bin") == m_dir.Read("ref.bin")) << name;
        EXPECT_TRUE(m_dir.Read("out.bin") == data) << name;
    }
}

TEST_F(ImageTool, CompressForFlashReducesAddresses) {
    const std::string file = m_dir.Write("app.mot", TextBytes(SrecLine('3', 0xFFF80010, Counting(4)) + "\n"));
    const ProcessResult result = Tool({"compress", file, "--flash", "--big-endian", "-o", m_dir.Path("out.cbn")});
    EXPECT_EQ(result.status, 0) << result.err;
    // With --flash the record at 0xFFF80010 is written at 0x10: big-endian address 0x10, length 4,
    // data 00 01 02 03, then the 8-byte 0/0 end header, 20 bytes in all.
    const Bytes expected = {0, 0, 0, 0x10, 0, 0, 0, 4, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(m_dir.Read("out.cbn"), expected);
}

TEST_F(ImageTool, BinaryAtTheLoadAddress) {
    // A raw binary holds no addresses, so --load-address supplies its base.
    const std::string file = m_dir.Write("raw.bin", Counting(6));
    const ProcessResult result = Tool({"flatten", file, "--load-address", "0x7000", "-o", m_dir.Path("out.bin")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "base 00007000h, size 6 bytes\n");
    EXPECT_EQ(m_dir.Read("out.bin"), Counting(6));
}

struct Malformed : NamedCase {
    Bytes file;
    std::vector<std::string> options;
    // where is what follows the input path on the error line; S-record errors carry the line
    // number.
    const char* where;  // after the file name: ":LINE: " or ": "
    const char* reason;
};

class ImageToolRefusals : public ::testing::TestWithParam<Malformed> {
protected:
    ScratchDir m_dir;
};

// An existing output file stays as it was; no temporary file is left behind.
TEST_P(ImageToolRefusals, ReportExitOneAndLeaveTheOutputAlone) {
    const std::string input = m_dir.Write("in.img", GetParam().file);
    const Bytes previous = TextBytes("previous contents");
    // The output file is filled beforehand so the test can show a refused run leaves it as it was.
    m_dir.Write("out.bin", previous);
    std::vector<std::string> args = {"flatten", input, "-o", m_dir.Path("out.bin")};
    // Case options go after the -o path.
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ProcessResult result = m_dir.Run(kTool, args);
    EXPECT_EQ(result.status, 1);
    // Error lines start with the program name and input path, then where.
    EXPECT_TRUE(Contains(result.err, "tarvik-image: " + input + GetParam().where)) << result.err;
    EXPECT_TRUE(Contains(result.err, GetParam().reason)) << result.err;
    EXPECT_EQ(m_dir.Read("out.bin"), previous);
    // Only in.img and out.bin may remain; a leftover temporary output would make three. Run has
    // already deleted its capture files.
    EXPECT_EQ(m_dir.Names().size(), 2u);
}

// A valid S1 line that leads the malformed files, so their errors fall on later lines.
const std::string kGood = SrecLine('1', 0x10, Counting(4));

INSTANTIATE_TEST_SUITE_P(
    Inputs, ImageToolRefusals,
    ::testing::Values(
        Malformed{"empty", {}, {}, ": ", "the file is empty"},
        Malformed{"checksum", TextBytes(kGood + "\n" + kGood + "\nS107001000010203E6\n"), {}, ":3: ", "checksum"},
        Malformed{"long line", TextBytes(kGood + "\n" + "S3" + std::string(600, '0')), {}, ":2: ", "514"},
        Malformed{"outside 512k",
                  TextBytes(SrecLine('3', 0x80000, Counting(4))),
                  {"--fixed512k"},
                  ": ",
                  "outside the 512 KB image"},
        Malformed{"span", TextBytes(kGood + "\n" + SrecLine('3', 0x200000, Counting(4))), {}, ": ", "1 MB"},
        Malformed{"coff section past the end",
                  CoffFile(WordOrder::Little, 0, {{".text", 0, 8, 0x20, {}, 0x1000}}),
                  {},
                  ": ",
                  "runs past the end of the file"},
        Malformed{"elf forced on other bytes", Counting(64), {"--format", "elf"}, ": ", "not an IBM ELF file"},
        Malformed{"ambiguous", Bytes{0x70, 0x01, 0x02}, {}, ": ", "(3 bytes); name its image type with --format"}),
    NameFromWhat());

TEST_F(ImageTool, EndlessInputStopsAtTheSizeLimit) {
    // /dev/zero never ends, so the tool must stop at its size limit rather than read forever.
    const ProcessResult result = Tool({"info", "/dev/zero"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Contains(result.err, "tarvik-image: /dev/zero: the file is larger than 64 MB")) << result.err;
}

// The file a link names is replaced, the link stays; a FIFO is refused.
TEST_F(ImageTool, OutputThroughALinkAndToAFifo) {
    const std::string file = m_dir.Write("raw.bin", Counting(6));
    m_dir.Write("target.bin", TextBytes("old"));
    // The link is relative, so it resolves to target.bin in the same directory.
    std::filesystem::create_symlink("target.bin", m_dir.Path("link.bin"));
    ProcessResult result = Tool({"flatten", file, "--load-address", "0", "-o", m_dir.Path("link.bin")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir.Path("link.bin")));
    EXPECT_EQ(m_dir.Read("target.bin"), Counting(6));

    // The FIFO must still be a FIFO afterwards, not replaced by a regular file.
    ASSERT_EQ(::mkfifo(m_dir.Path("fifo").c_str(), 0600), 0);
    result = Tool({"flatten", file, "--load-address", "0", "-o", m_dir.Path("fifo")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Contains(result.err, "not a regular file")) << result.err;
    EXPECT_TRUE(std::filesystem::is_fifo(m_dir.Path("fifo")));
}

// What flatten refuses, compress refuses too.
TEST_F(ImageTool, RecordsPastTheTopOfTheAddressSpaceAreRefusedByEveryCommand) {
    // 0xFFFFFFFE plus 4 bytes goes past 0xFFFFFFFF, as does a 32-byte binary at 0xFFFFFFF0.
    const std::string srec = m_dir.Write("top.mot", TextBytes(SrecLine('3', 0xFFFFFFFE, Counting(4)) + "\n"));
    const std::string binary = m_dir.Write("raw.bin", Counting(32));
    for (const std::string command : {"info", "flatten", "compress"}) {
        for (const auto& args : {std::vector<std::string>{command, srec},
                                 std::vector<std::string>{command, binary, "--load-address", "fffffff0"}}) {
            std::vector<std::string> full = args;
            // info writes no file, so only flatten and compress get -o.
            if (command != "info") full.insert(full.end(), {"-o", m_dir.Path("out")});
            const ProcessResult result = Tool(full);
            EXPECT_EQ(result.status, 1) << command << " " << args[1];
            EXPECT_TRUE(Contains(result.err, "runs past the top of the address space")) << result.err;
            // A refused run must not leave even a partial output file.
            EXPECT_FALSE(std::filesystem::exists(m_dir.Path("out"))) << command;
        }
    }
}

TEST_F(ImageTool, MissingInputIsAFault) {
    const ProcessResult result = Tool({"info", m_dir.Path("absent.mot")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(Contains(result.err, "absent.mot: cannot open: No such file")) << result.err;
}

TEST_F(ImageTool, UsageErrorsAndHelp) {
    const std::string file = m_dir.Write("raw.bin", Counting(4));
    // Each list is expected to be a usage error with status 2: no command, an unknown command,
    // flatten without -o, info with --fixed512k, format "hex", load address "12G", and two inputs.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"convert", file},
                                               {"flatten", file},
                                               {"info", file, "--fixed512k"},
                                               {"compress", file, "-o", "x", "--format", "hex"},
                                               {"flatten", file, "-o", "x", "--load-address", "12G"},
                                               {"info", file, file}}) {
        const ProcessResult result = Tool(args);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(args);
        EXPECT_TRUE(Contains(result.err, "usage:")) << result.err;
    }
    for (const char* command : {"info", "flatten", "compress"}) {
        // --help goes to stdout with status 0 and shows the command's usage line.
        const ProcessResult result = Tool({command, "--help"});
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(Contains(result.out, std::string("tarvik-image ") + command + " FILE")) << result.out;
    }
    // Only raw.bin is in the scratch directory.
    EXPECT_EQ(m_dir.Names().size(), 1u) << "no output file for a usage error";
}

}  // namespace
