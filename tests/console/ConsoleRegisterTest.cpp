// reg, pci, ports, vars, ver and expressions on simulated boards.

#include "ConsoleFixture.h"
#include "access/DeviceScan.h"
#include "access/HexFormat.h"
#include "console/ConsoleVariables.h"
#include "console/Expression.h"
#include "support/RecordingQivApi.h"

using Rows = std::vector<std::string>;

TEST_F(ConsoleFixture, PciShowsTheIdentificationDword) {
    const DeviceRecord& device = Ctx().m_device;
    // Config offset 0 holds the device ID in the high 16 bits and the vendor ID in the low 16. pci
    // prints one blank after the colon, unlike the dumps.
    EXPECT_EQ(Run("pci 0")[1], "00000000: " + Hex(device.deviceId << 16 | device.vendorId, 8));
}

TEST_F(ConsoleFixture, RegisterWriteThenRead) {
    EXPECT_EQ(Run("reg 78 12345678"), (Rows{"&reg 78 12345678", "", "&"}));
    EXPECT_EQ(Run("reg 78")[1], "00000078: 12345678");
    // From here every register write is made to fail.
    Board().Faults().registerWriteFailsAt = SimBoardFaults::kAnyRegister;
    EXPECT_EQ(Run("reg 78 1")[1], "Write Error!");
}

TEST_F(ConsoleFixture, RegisterFailures) {
    // These commands spell it "Parameter Error!", while the memory and port commands use
    // "Parameter error!".
    for (const char* command : {"reg zz", "reg 78 zz", "pci zz", "pci 4 s0+"})
        EXPECT_EQ(Run(command)[1], "Parameter Error!") << command;
    // A refused read shows nothing.
    EXPECT_EQ(Run("reg fffff0"), (Rows{"&reg fffff0", "", "&"}));
}

TEST_F(ConsoleFixture, PortsWriteAndReadLeastSignificantByteFirstInText) {
    // The board's I/O window holds its registers; 78h is a mailbox.
    const uint32_t port = (Board().Chip().Config().Read(0x14) & ~3u) + 0x78;
    const std::string name = Hex(port, 8);
    EXPECT_EQ(Run("ow " + name + " 4241"), (Rows{"&ow " + name + " 4241", "", "&"}));
    // One word padded with 7×5 = 35 blanks. Its text "AB" lists the low byte 41 first.
    EXPECT_EQ(Run("iw " + name)[1], name + ":  4241 " + std::string(35, ' ') + " AB");
    // Three bytes: the word's two bytes, low byte first, then 00.
    EXPECT_EQ(Run("ib " + name + " l 3")[1].substr(0, 19), name + ":  41 42 00");
    // Port commands continue behind the last port read.
    EXPECT_EQ(Run("ib")[1].substr(0, 8), Hex(port + 3, 8));
}

TEST_F(ConsoleFixture, PortFailures) {
    // The value is missing.
    EXPECT_EQ(Run("ob 1")[1], "Parameter error!");
    EXPECT_EQ(Run("ob 0 zz")[1], "Parameter error!");
    // Port 0 lies outside the board's I/O window, so the write fails.
    EXPECT_EQ(Run("ob 0 1")[1], "Write Error!");
    // A third token is ignored: only the blank line and the prompt follow.
    EXPECT_EQ(Run("ob 0 1 2"), (Rows{"&ob 0 1 2", "", "&"}));
    EXPECT_EQ(Run("ib zz")[1], "???");
    // A read of port 0 prints nothing, not even an error, and the extra tokens are ignored.
    EXPECT_EQ(Run("ib 0 1 2 3"), (Rows{"&ib 0 1 2 3", "", "&"}));
}

TEST_F(ConsoleFixture, VersionReportsTheLibraryAndBuildDate) {
    EXPECT_EQ(Run("version"), (Rows{"&version", "QIV PCI SDK Version 1.00", "", "April 2000", "&"}));
}

TEST_F(ConsoleFixture, VarsListsTheBoardsAddresses) {
    const VariableTable v = console->Variables().Table();
    // Pads each name to 14 columns before the 8-digit virtual address. The physical column shows
    // "---" for every window.
    auto row = [](const char* name, uint32_t value, const char* text) {
        return std::string(name) + std::string(14 - std::string(name).size(), ' ') + Hex(value, 8) +
               "      ---        " + text;
    };
    EXPECT_EQ(Run("vars"), (Rows{
                               "&vars",
                               "              Virtual     Physical",
                               "Variable      Address     Address      Description",
                               std::string(88, '='),
                               row("Qiv", v.qiv, "Qiv register address"),
                               row("s0", v.s[0], "Space0 address"),
                               row("s1", v.s[1], "Space1 address"),
                               row("s2", v.s[2], "Space2 address"),
                               row("s3", v.s[3], "Space3 address"),
                               "HBuf          " + Hex(v.hbuf, 8) + "   " + Hex(v.hbufPhysical, 8) +
                                   "      DMA scratch buffer  (" + std::to_string(v.hbufSize >> 10) + " Kb)",
                               "",
                               "&",
                           }));
    EXPECT_NE(v.s[0], 0u);
    EXPECT_NE(v.hbuf, 0u);
}

class Q620Console : public ConsoleFixture {
protected:
    Q620Console() : ConsoleFixture({ChipQ620}) {}
};

TEST_F(Q620Console, SpaceZeroIsTheRegisterSpace) {
    const VariableTable v = console->Variables().Table();
    // On this chip s0 is the register window itself, and qivIo is all ones because there is no I/O
    // window.
    EXPECT_EQ(v.s[0], v.qiv);
    EXPECT_EQ(v.qivIo, 0xFFFFFFFFu);
    const Rows rows = Run("vars");
    ASSERT_GT(rows.size(), 5u);
    // Row 5 is the s0 row: after the echo, two header rows, the rule and the Qiv row.
    EXPECT_EQ(rows[5], "s0            " + Hex(v.qiv, 8) +
                           "      ---        Space0 address (Note: First 0x400 bytes = Qiv reg)");
}

struct ExpressionCase {
    const char* text;
    // Whether EvaluateExpression is expected to accept the text.
    bool valid;
    uint32_t offset;           // added to the base
    const char* base = nullptr;  // variable the value is relative to
};

void PrintTo(const ExpressionCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Expressions : public ConsoleFixture, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(Expressions, EvaluateTermsAndSums) {
    const ExpressionCase& c = GetParam();
    uint32_t value = 0;
    // The return value says whether the text was accepted, and the result comes back through
    // value.
    ASSERT_EQ(EvaluateExpression(c.text, console->Variables(), value), c.valid);
    if (c.valid) {
        // A case without a base expects the offset alone.
        EXPECT_EQ(value, (c.base ? Variable(c.base) : 0) + c.offset);
    }
}

// Numbers are hex without a prefix, and variable names ignore case. A sum wraps modulo 2^32
// (ffffffff+1 gives 0), and a number with too many digits gives 0xFFFFFFFF. A dangling '+', two
// variables, a "0x" prefix, empty text and unknown names are refused.
INSTANTIATE_TEST_SUITE_P(Cases, Expressions,
                         ::testing::Values(ExpressionCase{"s0+100", true, 0x100, "s0"},
                                           ExpressionCase{"100+s0", true, 0x100, "s0"},
                                           ExpressionCase{"hbuf+20", true, 0x20, "hbuf"},
                                           ExpressionCase{"S0", true, 0, "s0"},
                                           ExpressionCase{"QivIo", true, 0, "qivio"},
                                           ExpressionCase{"1000+20", true, 0x1020},
                                           ExpressionCase{"ffffffff+1", true, 0},
                                           ExpressionCase{"123456789", true, 0xFFFFFFFF},
                                           ExpressionCase{"s0+", false, 0}, ExpressionCase{"+10", false, 0},
                                           ExpressionCase{"s0+s1+4", false, 0}, ExpressionCase{"0x10", false, 0},
                                           ExpressionCase{"", false, 0}, ExpressionCase{"s4", false, 0}));

// A device library without a DMA scratch buffer, as on real boards reached
// through sysfs.
class NoScratchBufferApi : public RecordingQivApi {
public:
    using RecordingQivApi::RecordingQivApi;
    int QivPciCommonBufferGet(QivHandle, QivCommonBuffer& buffer) override {
        // Hands back a zeroed buffer description and 0 instead of the recording API's buffer.
        buffer = {};
        return 0;
    }
};

TEST(ConsoleVariablesWithoutScratchBuffer, KeepTheWindowsAndLeaveHBufUnset) {
    // A simulated bus with a single 6273, which ScanBus must find as the only device before the
    // variables can be read.
    SimQivApi sim(SimBus::ForChips(std::vector<ChipType>{Chip6273}));
    NoScratchBufferApi api(sim);
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx(api, prompter, sleeper);
    ASSERT_EQ(ScanBus(ctx), 1);

    ConsoleVariables variables(ctx);
    ASSERT_TRUE(variables.Refresh());
    const VariableTable v = variables.Table();
    EXPECT_NE(v.qiv, 0u);
    EXPECT_NE(v.s[0], 0u);
    // Without a buffer, hbuf keeps the all-ones value and the size stays 0, while the windows are
    // still read.
    EXPECT_EQ(v.hbuf, 0xFFFFFFFFu);
    EXPECT_EQ(v.hbufSize, 0u);
}
