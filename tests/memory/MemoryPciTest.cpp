// The memory window in PCI mode on a simulated 6271, whose s0 window shows
// the board's RAM from local address 0; the console reads the same memory.

#include <numeric>

#include "access/HexFormat.h"
#include "access/ParseHex.h"
#include "console/ConsoleFixture.h"
#include "MemoryModelSteps.h"

namespace {

// BarSize(kS0Bar) is the length of the s0 window, so the tests use it to find the first offset
// past the window's end.
constexpr size_t kS0Bar = 2;  // a 6271 shows local space 0 in base address 2
// Preset writes this byte before a fill, so any byte that a fill or write leaves alone can be told
// apart from the values it writes.
constexpr uint8_t kUntouched = 0xEE;

// The prompter is cleared after ConsoleFixture has set up, so only messages from the window's
// model are checked. The s0 member holds the console's "s0" variable, the address every expected
// line shows for offset 0 in s0.
class MemoryPci : public ConsoleFixture {
protected:
    MemoryPci() {
        prompter.Clear();
        model = std::make_unique<MemoryWindowModel>(Ctx());
        s0 = Variable("s0");
        // The first 0x400 RAM bytes hold the low byte of their address, so offsets 0x000 and 0x100
        // show the same bytes; several tests below rely on this.
        FillRamWithAddressBytes(Board(), 0x400);
    }
    void Preset(uint32_t address, uint32_t count, uint8_t byte) {
        // A single board lock is held for the whole range, not taken once per byte.
        auto lock = Board().Lock();
        for (uint32_t at = address; at < address + count; ++at) Board().Ram().SetByte(at, byte);
    }
    // The qualified call is needed because this member hides the free helper of the same name.
    std::vector<uint8_t> RamBytes(uint32_t address, size_t count) { return ::RamBytes(Board(), address, count); }
    // ReadBlockAt asserts that ReadBlock succeeds; a failed assertion there returns only from the
    // helper, so the test goes on and its later checks fail.
    void Read(const std::string& offset, int width) { ReadBlockAt(*model, offset, width); }

    // This is a pointer because the model can only be made once the fixture's context exists, in
    // the constructor body.
    std::unique_ptr<MemoryWindowModel> model;
    uint32_t s0 = 0;
};

// Width 2 over a 0x100-byte block gives 16 lines of 8 little-endian words, so bytes 00 01 show as
// 0100. NextBlock then moves the offset on by the block's 0x100 bytes and rewrites the offset text
// as eight hex digits.
TEST_F(MemoryPci, ReadingInWordsShowsSixteenLinesOfEightThenNextBlockSteps) {
    Read("0", 2);
    ASSERT_EQ(model->Lines().size(), 16u);
    EXPECT_EQ(model->Lines()[0], Hex(s0, 8) + ":  0100 0302 0504 0706 0908 0B0A 0D0C 0F0E ");
    EXPECT_EQ(model->Lines()[15], Hex(s0 + 0xF0, 8) + ":  F1F0 F3F2 F5F4 F7F6 F9F8 FBFA FDFC FFFE ");
    EXPECT_EQ(model->Block().Width(), 2);

    ASSERT_TRUE(model->NextBlock());
    EXPECT_EQ(model->OffsetText(), "00000100");
    EXPECT_EQ(model->CurrentAddress(), s0 + 0x100);
    EXPECT_EQ(model->Lines()[0], Hex(s0 + 0x100, 8) + ":  0100 0302 0504 0706 0908 0B0A 0D0C 0F0E ");
    EXPECT_TRUE(prompter.Shown().empty());
}

// Before any block has been read, NextBlock reads at the typed offset instead of stepping. The
// default width shows longs here: bytes 10 11 12 13 read as 13121110.
TEST_F(MemoryPci, NextBlockBeforeAnyReadReadsAtTheOffset) {
    model->SetOffsetText("10");
    ASSERT_TRUE(model->NextBlock());
    EXPECT_EQ(model->CurrentOffset(), 0x10u);
    EXPECT_EQ(model->Lines()[0], Hex(s0 + 0x10, 8) + ":  13121110 17161514 1B1A1918 1F1E1D1C ");
}

// Three offsets are refused: an empty one, one with a digit that is not hex, and one with a "0x"
// prefix. Each of the three actions rejects every one of them.
TEST_F(MemoryPci, AnOffsetThatIsNotHexIsRefusedAndTakesTheFocus) {
    for (const char* offset : {"", "12G4", "0x10"}) {
        model->SetOffsetText(offset);
        EXPECT_FALSE(model->ReadBlock()) << offset;
        EXPECT_FALSE(model->WriteBlock()) << offset;
        EXPECT_FALSE(model->Fill({FillMode::Sequential, 0, 1, 0x10, {}})) << offset;
    }
    // Three offsets times three actions give nine copies of the same message.
    EXPECT_EQ(prompter.Shown(), std::vector<std::string>(9, std::string(kNonHexMessage)));
    // BlockRead turns true after a ReadBlock call even when the offset was refused.
    EXPECT_TRUE(model->BlockRead()) << "even a failed read enables Write Block";
    EXPECT_EQ(RamBytes(0, 4), (std::vector<uint8_t>{0, 1, 2, 3})) << "nothing was written";
}

// An offset equal to the window's size is the first byte past it, so no unit is read, no line is
// kept, and the message carries no address.
TEST_F(MemoryPci, AFirstUnitOutsideTheWindowIsAnInvalidAddress) {
    Read(Hex(Board().BarSize(kS0Bar), 8), 4);
    EXPECT_EQ(prompter.Shown(), std::vector<std::string>{"Invalid address!"});
    EXPECT_TRUE(model->Lines().empty());
}

TEST_F(MemoryPci, RunningOffTheWindowShowsThePartialLineAndTheFaultingUnit) {
    const uint32_t size = Board().BarSize(kS0Bar);
    Preset(size - 0x88, 0x88, 0x5A);
    Read(Hex(size - 0x88, 8), 4);
    ASSERT_EQ(model->Lines().size(), 9u);
    EXPECT_EQ(model->Lines()[7], Hex(s0 + size - 0x18, 8) + ":  5A5A5A5A 5A5A5A5A 5A5A5A5A 5A5A5A5A ");
    EXPECT_EQ(model->Lines()[8], Hex(s0 + size - 0x08, 8) + ":  5A5A5A5A 5A5A5A5A ");
    EXPECT_EQ(prompter.Shown(), std::vector<std::string>{"Invalid address: 0x" + Hex(s0 + size, 8)});
}

// The block is read in bytes, and the width and offset are changed before the write. The bytes
// land in the same order, and the block is then read again at 0x200 in the new width.
TEST_F(MemoryPci, ABlockReadInBytesIsWrittenInLongsByteForByte) {
    Read("0", 1);
    model->SetWidth(4);
    model->SetOffsetText("200");
    ASSERT_TRUE(model->WriteBlock());
    std::vector<uint8_t> expected(0x100);
    // The iota over 0x100 elements runs from 0x00 to 0xFF exactly, so the uint8_t counter never
    // wraps.
    std::iota(expected.begin(), expected.end(), uint8_t{0});
    EXPECT_EQ(RamBytes(0x200, 0x100), expected);
    EXPECT_EQ(model->Block().Width(), 4) << "the block is shown again from its new place";
    EXPECT_EQ(model->Lines()[0], Hex(s0 + 0x200, 8) + ":  03020100 07060504 0B0A0908 0F0E0D0C ");
    EXPECT_TRUE(prompter.Shown().empty());

    // The console's display reads the same bytes.
    EXPECT_EQ(Run("db s0+200 l 10")[1].substr(0, 59),
              Hex(s0 + 0x200, 8) + ":  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ");
}

// A pattern fill of 4 bytes in width 1 writes the common buffer's bytes 0 to 3. Byte 4 keeps its
// 0x00, and both are checked under the board lock.
TEST_F(MemoryPci, TheDmaBufferIsASpaceLikeTheOthers) {
    model->SelectSpace(MemorySpace::DmaBuffer);
    model->SetWidth(1);
    ASSERT_TRUE(model->Fill({FillMode::Pattern, 0, 0, 4, {0xC3}}));
    auto lock = Board().Lock();
    EXPECT_EQ(Board().CommonBuffer().Byte(3), 0xC3);
    EXPECT_EQ(Board().CommonBuffer().Byte(4), 0x00);
}

// Each case sets the width, runs Fill with the options, and checks the expected bytes from offset
// 0 plus the byte just after them.
struct FillCase {
    const char* name;
    FillOptions options;
    int width;
    std::vector<uint8_t> written;  // from offset 0; the bytes behind are untouched
};

// Deriving from MemoryPci gives each parameter a fresh board and model.
class MemoryFill : public MemoryPci, public ::testing::WithParamInterface<FillCase> {};

TEST_P(MemoryFill, WritesWholeUnitsAndLeavesTheRest) {
    // 0x20 preset bytes cover every case's written bytes and the untouched byte after them.
    Preset(0, 0x20, kUntouched);
    model->SetWidth(GetParam().width);
    ASSERT_TRUE(model->Fill(GetParam().options));
    const std::vector<uint8_t>& written = GetParam().written;
    EXPECT_EQ(RamBytes(0, written.size()), written);
    EXPECT_EQ(Ram(static_cast<uint32_t>(written.size())), kUntouched);
    // After a fill, the model reads and shows a block at the fill's start.
    EXPECT_EQ(model->Lines().size(), 16u) << "the block is shown at the start address";
    EXPECT_EQ(model->Lines()[0].substr(0, 8), Hex(s0, 8));
}

// The case names become test names, so each must be a valid gtest identifier.
std::string FillCaseName(const ::testing::TestParamInfo<FillCase>& fill) { return fill.param.name; }

// This turns a braced list into the vector type the written field needs.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> bytes) { return bytes; }

// The options read as mode, start, increment, size and pattern. A sequential fill writes
// start+increment first, so bytes run 01 to 10. With start FFFE in words the values FFFF, 10000
// and 10001 are cut to 16 bits. In longs a size of 7 holds only one whole unit, so 3 bytes stay
// untouched. Each pattern value fills one unit, little-endian.
INSTANTIATE_TEST_SUITE_P(
    Modes, MemoryFill,
    ::testing::Values(
        FillCase{"SequentialBytesStartAfterTheStart", {FillMode::Sequential, 0, 1, 0x10, {}}, 1,
                 Bytes({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
                        0x10})},
        FillCase{"PatternInWords", {FillMode::Pattern, 0, 0, 8, {0xAA, 0x55}}, 2,
                 Bytes({0xAA, 0x00, 0x55, 0x00, 0xAA, 0x00, 0x55, 0x00})},
        FillCase{"ValuesCutToTheUnit", {FillMode::Sequential, 0xFFFE, 1, 6, {}}, 2,
                 Bytes({0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
        FillCase{"RemainderNotFilled", {FillMode::Pattern, 0, 0, 7, {0x11223344}}, 4,
                 Bytes({0x44, 0x33, 0x22, 0x11})}),
    FillCaseName);

// A size of 0x13 in longs covers four whole units, 0x10 bytes, so bytes 0x10 to 0x13 keep
// kUntouched. The random bytes are checked only for differing from the preset as a whole.
TEST_F(MemoryPci, RandomFillWritesEveryUnitOfTheSize) {
    Preset(0, 0x20, kUntouched);
    model->SetWidth(4);
    ASSERT_TRUE(model->Fill({FillMode::Random, 0, 0, 0x13, {}}));
    const std::vector<uint8_t> filled = RamBytes(0, 0x10);
    EXPECT_NE(filled, std::vector<uint8_t>(0x10, kUntouched));
    EXPECT_EQ(RamBytes(0x10, 4), std::vector<uint8_t>(4, kUntouched));
}

// A fill that ends early says how far it came; the units before are filled.
TEST_F(MemoryPci, AFillPastTheWindowStopsAndSaysWhere) {
    const uint32_t end = static_cast<uint32_t>(Board().BarSize(kS0Bar));
    // Eight bytes before the end leave room for two of the four requested longs.
    model->SetOffsetText(Hex(end - 8, 8));
    // Fill returns true even though it stops early; the stop is reported only through the
    // prompter.
    ASSERT_TRUE(model->Fill({FillMode::Pattern, 0, 0, 0x10, {0x11223344}}));
    EXPECT_EQ(RamBytes(end - 8, 8), Bytes({0x44, 0x33, 0x22, 0x11, 0x44, 0x33, 0x22, 0x11}));
    ASSERT_FALSE(prompter.Shown().empty());
    EXPECT_EQ(prompter.Shown().back(), "Memory fill stopped: 0x" + Hex(s0 + end, 8) +
                                           " cannot be written (0x8 of 0x10 bytes filled)");
}

TEST_F(MemoryPci, AFillReportsItsProgressAndStopsWhenCancelled) {
    Preset(0, 0x3000, kUntouched);
    std::vector<std::pair<uint64_t, uint64_t>> reported;
    // The callback gets the bytes done and the total before each step, and returning false cancels
    // the fill. The expected reports show steps of 0x1000 bytes, so cancelling at the second
    // report leaves exactly 0x000 to 0xFFF filled.
    model->onFillProgress = [&](uint64_t done, uint64_t total) {
        reported.emplace_back(done, total);
        return reported.size() < 2;  // cancelled before the second step
    };
    ASSERT_TRUE(model->Fill({FillMode::Pattern, 0, 0, 0x3000, {0xA5A5A5A5}}));
    EXPECT_EQ(reported, (std::vector<std::pair<uint64_t, uint64_t>>{{0, 0x3000}, {0x1000, 0x3000}}));
    EXPECT_EQ(RamBytes(0xFFC, 4), std::vector<uint8_t>(4, 0xA5));
    EXPECT_EQ(RamBytes(0x1000, 4), std::vector<uint8_t>(4, kUntouched));
    EXPECT_EQ(prompter.Shown(), std::vector<std::string>{"Memory fill cancelled: 0x1000 of 0x3000 bytes filled"});
}

}  // namespace
