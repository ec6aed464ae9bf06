// Serial-mode access against the emulated board over a pty pair.

#include "serial/SerialChipAccess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EmulatedBoard.h"

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The whole message shown when the board never replies; tests compare it exactly, so any change to
// the connect error text must be made here as well.
constexpr const char* kNotResponding =
    "ERROR: Unable to establish connection - IOP is not responding.\n\nPlease verify the following and try "
    "again:\n\n   - IOP FLASH is version 3.0 or above\n   - IOP is not busy and is functioning correctly\n   - "
    "Serial port configuration is correct\n   - Serial cable is connected correctly\n   - Serial cable is the "
    "correct type (RS-232)\n   - Clock frequency field (in EEPROM) matches the board frequency (Q620 only)\n";

// How a connect failure names the port it tried.
std::string PortLine(EmulatedBoard& board) {
    // The COM number comes from the serial settings and the path from the access object's own
    // mapping, so the line reflects any device override in force.
    const uint32_t com = board.ctx.m_serial.port;
    return "Serial port: COM " + std::to_string(com) + " (" + board.access.DevicePathFor(com) + ")";
}

// A board the test has connected to.
struct Connected : EmulatedBoard {
    // Connects at once; connected records whether Connect returned 1, and every test asserts it
    // before using the board.
    explicit Connected(ChipType chip, const MonitorOptions& options = {}, const ProtocolTiming& timing = {})
        : EmulatedBoard(chip, options, timing) {
        connected = access.Connect() == 1;
    }
    uint32_t Register(uint32_t offset) {
        // Each helper holds the simulated board's lock for the whole access to its chip.
        auto lock = Sim().Lock();
        return Sim().Chip().Register(offset);
    }
    void SetRegister(uint32_t offset, uint32_t value) {
        auto lock = Sim().Lock();
        Sim().Chip().SetRegister(offset, value);
    }
    uint32_t Config(uint32_t offset) {
        auto lock = Sim().Lock();
        return Sim().Chip().Config().Read(offset);
    }
    std::vector<uint16_t> Eeprom() {
        auto lock = Sim().Lock();
        return Sim().Chip().Eeprom();
    }
    bool connected = false;
};

TEST(SerialConnect, FillsTheDeviceRecordFromTheBoardsReport) {
    Connected board(Chip6273);
    ASSERT_TRUE(board.connected);
    EXPECT_TRUE(board.prompter.Shown().empty());
    DeviceRecord expected;
    expected.chipType = Chip6273;
    expected.deviceId = 0xA273;
    expected.vendorId = 0x5E2D;
    expected.eepromType = EepromNM93CS56;
    expected.flashType = FlashAM29LV040B;
    expected.flashBase = 0x00F00000;
    expected.hasLocalCpu = 1;
    expected.romImageFormat = ImageBinary;
    EXPECT_EQ(board.ctx.m_device, expected);
    // The identity reply's register base, EEPROM buffer and flash download word match the
    // monitor's constants.
    EXPECT_EQ(board.access.Identity().regBaseLow, BoardMonitor::kRegisterBase);
    EXPECT_EQ(board.access.Identity().eepromBufLow, BoardMonitor::kEepromBuffer);
    EXPECT_EQ(board.access.Identity().flashDownloadWord, BoardMonitor::kFlashDownloadWord);
    // A connect sends exactly two frames: "@" for the identity report, then a read at register
    // base 40000000h plus config offset 0, the word holding the device and vendor IDs.
    EXPECT_THAT(board.Monitor().Frames(), ElementsAre("@", "i40000000"));
}

TEST(SerialConnect, TheQ620IsIdentifiedAboveItsRegisters) {
    Connected board(ChipQ620);
    ASSERT_TRUE(board.connected);
    EXPECT_EQ(board.ctx.m_device.chipType, ChipQ620);
    EXPECT_EQ(board.ctx.m_device.deviceId, 0xA620u);
    // For the Q620, config space sits 300h above the register base, so the same ID read goes to
    // 40000300h.
    EXPECT_THAT(board.Monitor().Frames(), ElementsAre("@", "i40000300"));
}

TEST(SerialConnect, ANewerProtocolVersionIsAQuestion) {
    MonitorOptions options;
    // A version word the prompt reports as 3.01; declining the question refuses the connect,
    // accepting it completes the connect.
    options.versionWord = 0x03000100;
    EmulatedBoard declined(Chip6273, options);
    declined.prompter.Expect(PromptAnswer::No);
    EXPECT_EQ(declined.access.Connect(), 0);
    ASSERT_EQ(declined.prompter.Shown().size(), 1u);
    EXPECT_THAT(declined.prompter.Shown()[0], HasSubstr("The connected IOP is is reporting\nversion 3.01 and"));

    EmulatedBoard accepted(Chip6273, options);
    accepted.prompter.Expect(PromptAnswer::Yes);
    EXPECT_EQ(accepted.access.Connect(), 1);
}

TEST(SerialConnect, SixtyFourBitCapabilitiesAreAQuestion) {
    MonitorOptions options;
    options.versionWord = 0x03000080;  // 64-bit data only
    EmulatedBoard board(Chip6271, options);
    board.prompter.Expect(PromptAnswer::No);
    EXPECT_EQ(board.access.Connect(), 0);
    ASSERT_EQ(board.prompter.Shown().size(), 1u);
    EXPECT_THAT(board.prompter.Shown()[0],
                HasSubstr("following:\n\n\t- 32-bit addressing capability\n\t- 64-bit data capability\n\nAre you"));
}

TEST(SerialConnect, AnUnknownChipIsRefusedAndTheDeviceKept) {
    MonitorOptions options;
    // A type code with no serial chip map, so Connect cannot tell the chip type.
    options.typeCode = 0x6275;
    EmulatedBoard board(Chip6273, options);
    // Preset to another chip to show that a refused connect leaves the device record untouched.
    board.ctx.m_device.chipType = Chip6271;
    EXPECT_EQ(board.access.Connect(), 0);
    EXPECT_THAT(board.prompter.Shown(),
                ElementsAre("ERROR: Unable to determine QIV Chip type.\n\n" + PortLine(board)));
    // Unlike a board that stays silent, a refused chip type leaves the port closed.
    EXPECT_FALSE(board.access.IsOpen());
    EXPECT_EQ(board.ctx.m_device.chipType, Chip6271);
}

TEST(SerialConnect, ABoardThatNeverAnswersGetsTheNotRespondingMessage) {
    MonitorOptions options;
    // Every frame is dropped, so no reply ever comes.
    options.dropEvery = 1;
    // With this timing the handshake is tried three times, as the three "@" frames show.
    EmulatedBoard board(Chip6273, options, {100ms, 200, 3});
    EXPECT_EQ(board.access.Connect(), 0);
    EXPECT_THAT(board.prompter.Shown(), ElementsAre(kNotResponding + ("\n" + PortLine(board))));
    EXPECT_THAT(board.Monitor().Frames(), ElementsAre("@", "@", "@"));
    EXPECT_TRUE(board.access.IsOpen());  // the caller closes it
}

TEST(SerialConnect, SettingsThatCannotWorkAreRefused) {
    EmulatedBoard board(Chip6273);
    board.ctx.m_serial.baudRate = 0;
    EXPECT_EQ(board.access.Connect(), 0);
    // The baud rate error carries the port line; the COM0 error does not.
    const std::string invalidBaud = "ERROR: Invalid baud rate.\n\n" + PortLine(board);
    board.ctx.m_serial.baudRate = 9600;
    board.ctx.m_serial.port = 0;
    EXPECT_EQ(board.access.Connect(), 0);
    board.ctx.m_serial.port = 3;
    // With the override naming a missing device, the open error carries that path and the system's
    // error text.
    board.access.SetDeviceOverride("/nonexistent/ttyQ");
    EXPECT_EQ(board.access.Connect(), 0);
    EXPECT_THAT(board.prompter.Shown(),
                ElementsAre(invalidBaud, "ERROR: Invalid COM port (COM0).",
                            "ERROR: Unable to open communications port (COM3).\n\n/nonexistent/ttyQ: No such file or "
                            "directory"));
}

TEST(SerialConnect, ComPortsNameTheirDevices) {
    EmulatedBoard board(Chip6273);
    // An empty override falls back to numbering: COM n maps to /dev/ttyS(n-1), so COM 4 becomes
    // /dev/ttyS3.
    board.access.SetDeviceOverride("");
    EXPECT_EQ(board.access.DevicePathFor(1), "/dev/ttyS0");
    EXPECT_EQ(board.access.DevicePathFor(4), "/dev/ttyS3");
    // A non-empty override is used whatever the COM number.
    board.access.SetDeviceOverride("/dev/ttyUSB0");
    EXPECT_EQ(board.access.DevicePathFor(2), "/dev/ttyUSB0");
}

TEST(SerialAccess, RegistersAreReachedAtTheirLocalBusAddresses) {
    Connected board(Chip6273);
    ASSERT_TRUE(board.connected);
    // Registers 78h and 7Ch lie side by side, so the 8-byte block read from 78h returns both.
    board.SetRegister(0x78, 0x11111111);
    board.SetRegister(0x7C, 0x22222222);
    uint32_t value = 0;
    EXPECT_EQ(board.access.RegisterRead(nullptr, 0x7C, value), 1);
    EXPECT_EQ(value, 0x22222222u);
    std::array<uint32_t, 2> block{};
    EXPECT_EQ(board.access.RegisterReadAll(nullptr, 0x78, 8, block.data()), 1);
    EXPECT_THAT(block, ElementsAre(0x11111111u, 0x22222222u));
    EXPECT_EQ(board.access.RegisterWrite(nullptr, 0x7C, 0xFEEDBEEF), 1);
    EXPECT_EQ(board.access.PciConfigRead(0, 0, 0x44, value), 1);
    EXPECT_EQ(value, board.Config(0x44));
    EXPECT_EQ(board.access.RegisterRead(nullptr, 0x7C, value), 1);  // after the write
    EXPECT_EQ(value, 0xFEEDBEEFu);
    // Frame by frame: identity, ID read, register 7Ch at C4h, the block as two reads at C0h and
    // C4h, the write, config 44h at 184h, then the read-back.
    EXPECT_THAT(board.Monitor().Frames(), ElementsAre("@", "i40000000", "i400000c4", "i400000c0", "i400000c4",
                                                      "I400000c4 feedbeef", "i40000184", "i400000c4"));
}

TEST(SerialAccess, ConfigurationImagesOfEachChip) {
    Connected bridge(Chip6273);
    ASSERT_TRUE(bridge.connected);
    std::array<uint32_t, 64> image{};
    EXPECT_EQ(bridge.access.PciConfigReadAll(0, 0, image.data()), 1);
    // The 6273's image is 16 header dwords followed by dwords from 40h on; index 17, for example,
    // holds config offset 44h.
    for (uint32_t i = 0; i < 21; ++i) EXPECT_EQ(image[i], bridge.Config(i < 16 ? 4 * i : 0x40 + 4 * (i - 16))) << i;

    Connected q620(ChipQ620);
    ASSERT_TRUE(q620.connected);
    uint32_t bar0 = 0;
    EXPECT_EQ(q620.access.PciConfigRead(0, 0, 0x10, bar0), 1);
    EXPECT_EQ(bar0, q620.Config(0x10));
    EXPECT_EQ(q620.access.PciConfigReadAll(0, 0, image.data()), 1);
    // The Q620's image is 24 dwords read straight from offset 0.
    for (uint32_t i = 0; i < 24; ++i) EXPECT_EQ(image[i], q620.Config(4 * i)) << i;
    // Its third frame is the BAR0 read at 310h, config 10h moved up by 300h.
    EXPECT_EQ(q620.Monitor().Frames()[2], "i40000310");
}

TEST(SerialAccess, MemoryAtEveryWidthAndAResetOfTheIop) {
    Connected board(Chip6271);
    ASSERT_TRUE(board.connected);
    EXPECT_EQ(board.access.MemoryWrite(nullptr, 0x8000, 0x89ABCDEF, 4), 1);
    EXPECT_EQ(board.access.MemoryWrite(nullptr, 0x8000, 0x55, 1), 1);
    uint32_t value = 0;
    EXPECT_EQ(board.access.MemoryRead(nullptr, 0x8000, value, 4), 1);
    // The byte write replaced only the lowest byte, so 89ABCDEFh became 89ABCD55h: memory is
    // little-endian.
    EXPECT_EQ(value, 0x89ABCD55u);
    EXPECT_EQ(board.access.MemoryRead(nullptr, 0x8002, value, 2), 1);
    // A 2-byte read at 8002h gets the upper half, 89ABh.
    EXPECT_EQ(value, 0x89ABu);
    std::array<uint8_t, 4> bytes{};
    EXPECT_EQ(board.access.MemoryReadBlock(nullptr, 0x8000, 4, bytes.data(), 1), 1);
    // The byte block read starts with the lowest byte, 55h.
    EXPECT_THAT(bytes, ElementsAre(0x55, 0xCD, 0xAB, 0x89));

    board.SetRegister(0x54, 0x12345678);  // mailbox 5, cleared by a reset
    EXPECT_EQ(board.access.ResetIop(nullptr, 1), 1);
    // Waits until eleven frames have arrived and checks that the last one is the reset.
    EXPECT_EQ(board.FramesOnceThereAre(11).back(), "!");
    EXPECT_EQ(board.Register(0x54), 0u);
}

TEST(SerialAccess, ReadsOfABoardThatStoppedAnsweringFail) {
    Connected board(Chip6273);
    ASSERT_TRUE(board.connected);
    // With the port closed every exchange fails and the output value keeps what it held.
    board.access.ClosePort();
    uint32_t value = 0x1234;
    EXPECT_EQ(board.access.RegisterRead(nullptr, 0, value), 0);
    EXPECT_EQ(board.access.MemoryRead(nullptr, 0, value, 4), 0);
    EXPECT_EQ(board.access.PciConfigRead(0, 0, 0, value), 0);
    EXPECT_EQ(value, 0x1234u);
}

TEST(SerialAccess, TheEepromMovesThroughTheBoardsBuffer) {
    Connected board(Chip6273);
    ASSERT_TRUE(board.connected);
    const std::vector<uint16_t> words = board.Eeprom();
    // 58h bytes, that is 44 words.
    std::vector<uint16_t> buffer(0x58 / 2);
    ASSERT_EQ(board.access.EepromRead(nullptr, EepromNM93CS56, buffer.data(), 0x58), 1);
    // Serial transfer form: each pair of words exchanged.
    for (size_t k = 0; k < buffer.size(); k += 2) {
        EXPECT_EQ(buffer[k], words[k + 1]);
        EXPECT_EQ(buffer[k + 1], words[k]);
    }
    buffer[0] = 0x1357;  // word 1 of the EEPROM
    // The write swaps the pairs back, so only EEPROM word 1 changes and word 0 keeps its value.
    ASSERT_EQ(board.access.EepromWrite(nullptr, EepromNM93CS56, buffer.data(), 0x58), 1);
    EXPECT_EQ(board.Eeprom()[1], 0x1357);
    EXPECT_EQ(board.Eeprom()[0], words[0]);
    EXPECT_TRUE(board.prompter.Shown().empty());
    // The sleeper recorded two pauses, 500 then 1000, during the read and the write.
    EXPECT_EQ(board.sleeper.waits, (std::vector<unsigned>{500, 1000}));
}

TEST(SerialAccess, EepromRefusals) {
    MonitorOptions failing;
    failing.failEeprom = true;
    Connected board(Chip6273, failing);
    ASSERT_TRUE(board.connected);
    std::vector<uint16_t> buffer(0x58 / 2);
    // A failing read returns 0 without a prompt, while a failing write is reported.
    EXPECT_EQ(board.access.EepromRead(nullptr, 0, buffer.data(), 0x58), 0);
    EXPECT_TRUE(board.prompter.Shown().empty());
    EXPECT_EQ(board.access.EepromWrite(nullptr, 0, buffer.data(), 0x58), 0);
    EXPECT_THAT(board.prompter.Shown(), ElementsAre("ERROR:  IOP reports error writing to EEPROM."));

    MonitorOptions withoutEeprom;
    // A capabilities word without EEPROM support; the read and the write then refuse with
    // different messages, the first naming the IOP and the second the board.
    withoutEeprom.capabilities = 0x400;
    Connected plain(Chip6271, withoutEeprom);
    ASSERT_TRUE(plain.connected);
    EXPECT_EQ(plain.access.EepromRead(nullptr, 0, buffer.data(), 0x58), 0);
    EXPECT_EQ(plain.access.EepromWrite(nullptr, 0, buffer.data(), 0x58), 0);
    EXPECT_THAT(plain.prompter.Shown(), ElementsAre("ERROR: IOP does not support local EEPROM access.",
                                                    "ERROR: Board does not support local EEPROM access."));
}

TEST(SerialAccess, CpuRegistersOnlyOnTheQ620) {
    Connected q620(ChipQ620);
    ASSERT_TRUE(q620.connected);
    uint32_t value = 0;
    // CPU register numbers go out in hex: 50 becomes "z32" and 69 becomes "Z45".
    EXPECT_EQ(q620.access.CpuRegisterRead(50, value), 1);
    EXPECT_EQ(value, q620.Monitor().CpuRegister(50));
    EXPECT_EQ(q620.access.CpuRegisterWrite(69, 0xC0DE), 1);
    EXPECT_EQ(q620.access.CpuRegisterRead(69, value), 1);
    EXPECT_EQ(value, 0xC0DEu);
    EXPECT_THAT(q620.Monitor().Frames(), ElementsAre("@", "i40000300", "z32", "Z45 c0de", "z45"));

    Connected bridge(Chip6271);
    ASSERT_TRUE(bridge.connected);
    // On a bridge chip both calls fail quietly, with no prompt.
    EXPECT_EQ(bridge.access.CpuRegisterRead(0, value), 0);
    EXPECT_EQ(bridge.access.CpuRegisterWrite(0, 1), 0);
    EXPECT_TRUE(bridge.prompter.Shown().empty());
}

}  // namespace
