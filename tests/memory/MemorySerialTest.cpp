// The memory window in serial mode: local addresses through the access
// object, on the emulated board's monitor over a pty.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "access/HexFormat.h"
#include "MemoryModelSteps.h"
#include "serial/EmulatedBoard.h"
#include "serial/SerialLink.h"
#include "support/LosableBoard.h"

namespace {

// The fixture is both the test and the emulated board. Connect must return 1 or the constructor
// throws, which fails the test during set-up. The context is pointed at the serial access and
// serial mode before the model is made on it.
class MemorySerial : public ::testing::Test, public EmulatedBoard {
protected:
    // The default chip is 6273; MemorySerialQ620 passes its own chip instead.
    explicit MemorySerial(ChipType chip = Chip6273) : EmulatedBoard(chip) {
        if (access.Connect() != 1) throw std::runtime_error("the emulated board did not connect");
        ctx.m_pAccess = &access;
        ctx.m_mode = ModeSerial;
        prompter.Clear();
        model = std::make_unique<MemoryWindowModel>(ctx);
        // Sim() writes the simulated RAM directly, so set-up does not go through the serial link.
        FillRamWithAddressBytes(Sim(), 0x400);
    }
    // The qualified call reaches the free helper that this member hides, reading Sim()'s RAM under
    // its lock.
    std::vector<uint8_t> RamBytes(uint32_t address, size_t count) { return ::RamBytes(Sim(), address, count); }
    void Read(const std::string& offset, int width) { ReadBlockAt(*model, offset, width); }

    std::unique_ptr<MemoryWindowModel> model;
};

// This runs the same fixture on a Q620, whose serial address limit the last tests check.
class MemorySerialQ620 : public MemorySerial {
protected:
    MemorySerialQ620() : MemorySerial(ChipQ620) {}
};

// In serial mode the lines show the bare local address with no window base. Offset 0x100 shows the
// same bytes as 0 because of the address-byte fill, and NextBlock steps 0x100 to 0x200.
TEST_F(MemorySerial, TheOffsetIsALocalAddressAndNoSpaceIsOffered) {
    EXPECT_EQ(model->OffsetCaption(), "Local Address");
    for (const MemorySpaceInfo& info : kMemorySpaces) EXPECT_FALSE(model->SpaceEnabled(info.space));
    Read("100", 2);
    ASSERT_EQ(model->Lines().size(), 16u);
    EXPECT_EQ(model->Lines()[0], "00000100:  0100 0302 0504 0706 0908 0B0A 0D0C 0F0E ");
    ASSERT_TRUE(model->NextBlock());
    EXPECT_EQ(model->OffsetText(), "00000200");
    EXPECT_EQ(model->Lines()[15], "000002F0:  F1F0 F3F2 F5F4 F7F6 F9F8 FBFA FDFC FFFE ");
    EXPECT_TRUE(prompter.Shown().empty());
}

// Local 0x2000 lies outside the 0x400 bytes the fixture fills, so the 00 to FF found there must
// have come from the written block.
TEST_F(MemorySerial, ABlockReadInBytesIsWrittenInLongsByteForByte) {
    Read("0", 1);
    model->SetWidth(4);
    model->SetOffsetText("2000");
    ASSERT_TRUE(model->WriteBlock());
    std::vector<uint8_t> expected(0x100);
    std::iota(expected.begin(), expected.end(), uint8_t{0});
    EXPECT_EQ(RamBytes(0x2000, 0x100), expected);
    EXPECT_EQ(model->Lines()[0], "00002000:  03020100 07060504 0B0A0908 0F0E0D0C ");
    EXPECT_TRUE(prompter.Shown().empty());
}

// The second fill, words at the same place, overwrites only the first 8 bytes. Byte 0x3008 keeps
// the 0x09 of the first fill, which is why the shown line goes on 0A09 0C0B after the pattern
// words.
TEST_F(MemorySerial, FillsWriteThroughTheLink) {
    model->SetOffsetText("3000");
    model->SetWidth(1);
    ASSERT_TRUE(model->Fill({FillMode::Sequential, 0, 1, 0x10, {}}));
    EXPECT_EQ(RamBytes(0x3000, 0x11), (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                                                             0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x00}));
    model->SetWidth(2);
    ASSERT_TRUE(model->Fill({FillMode::Pattern, 0, 0, 8, {0xAA, 0x55}}));
    EXPECT_EQ(RamBytes(0x3000, 0x9), (std::vector<uint8_t>{0xAA, 0x00, 0x55, 0x00, 0xAA, 0x00, 0x55, 0x00, 0x09}));
    // The re-read block is in width 2: bytes AA 00 show as 00AA, and bytes 09 0A show as 0A09.
    EXPECT_EQ(model->Lines()[0], "00003000:  00AA 0055 00AA 0055 0A09 0C0B 0E0D 100F ");
}

// A board that goes away while the window is open.
class MemoryLostLink : public ::testing::Test, public LosableBoard {};

// Once the link is lost, a read shows two messages, a link error and then kSerialLinkLostText,
// instead of an invalid-address message. ReadBlock still returns true.
TEST_F(MemoryLostLink, TheWindowNamesTheLostLinkInsteadOfTheAddress) {
    MemoryWindowModel model(ctx);
    EXPECT_FALSE(SerialLinkLost(ctx));
    ASSERT_TRUE(Lose());
    ASSERT_TRUE(SerialLinkLost(ctx));
    ReadBlockAt(model, "2000", 4);
    ASSERT_EQ(prompter.Shown().size(), 2u);
    EXPECT_THAT(prompter.Shown()[0], ::testing::StartsWith("ERROR: The link to the board on"));
    EXPECT_EQ(prompter.Shown()[1], kSerialLinkLostText);
}

TEST_F(MemorySerialQ620, AnAddressAboveTheLimitIsRefused) {
    ASSERT_EQ(ctx.m_device.chipType, ChipQ620);
    // 0x1FFFF00 is the first address the Q620 limit refuses, so no unit is read and the only line
    // is its address prefix.
    Read("1FFFF00", 4);
    EXPECT_EQ(prompter.Shown(), std::vector<std::string>{"Invalid address"});
    EXPECT_EQ(model->Lines(), std::vector<std::string>{"01FFFF00:  "});
}

TEST_F(MemorySerialQ620, ReadingUpToTheLimitShowsWhatLiesBelowIt) {
    // In longs, the units at 0x1FFFEF8 and 0x1FFFEFC are allowed and 0x1FFFF00 is not. The result
    // is one partial line of two longs followed by the message.
    Read("1FFFEF8", 4);
    ASSERT_EQ(model->Lines().size(), 1u);
    // Nothing answers up there: the bus floats high.
    EXPECT_EQ(model->Lines()[0], "01FFFEF8:  FFFFFFFF FFFFFFFF ");
    EXPECT_EQ(prompter.Shown(), std::vector<std::string>{"Invalid address"});
}

// A link whose writes fail: the block write says so once.
class FailingWrites : public CChipAccess {
public:
    // Every read succeeds and yields zero.
    int MemoryRead(QivHandle, uint32_t, uint32_t& value, int) override {
        value = 0;
        return 1;
    }
    // Each write is counted and reports failure by returning 0.
    int MemoryWrite(QivHandle, uint32_t, uint32_t, int) override {
        ++writes;
        return 0;
    }
    int writes = 0;
};

// The context is built by hand over a null QIV API with only the failing link, so no board is
// involved. ReadBlock at the default offset reads zeros. WriteBlock still returns true but stops
// after its first failed write, shows one message, and shows the block again.
TEST(MemorySerialWrite, AFailedBlockWriteStopsAndSaysSo) {
    NullQivApi api;
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx(api, prompter, sleeper);
    FailingWrites link;
    ctx.m_pAccess = &link;
    ctx.m_mode = ModeSerial;
    MemoryWindowModel model(ctx);
    ASSERT_TRUE(model.ReadBlock());
    ASSERT_TRUE(model.WriteBlock());
    EXPECT_EQ(link.writes, 1);
    EXPECT_EQ(prompter.Shown(), std::vector<std::string>{"Block memory write failed"});
    EXPECT_EQ(model.Lines().size(), 16u) << "the block is shown again";
}

}  // namespace
