// EEPROM image files: sizes accepted and refused, paths that are not image
// files, and saving that never loses the previous file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "eeprom/EepromClock.h"
#include "eeprom/EepromFile.h"
#include "sim/SimBus.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder named after the process id and the test name. TearDown restores
// owner permissions before removing it, because one test makes the folder read-only and remove_all
// would then fail.
class EepromFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarvik-eeprom-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    // Writes bytes counting up from first, so the default file starts 0x11, 0x12 and its first
    // little-endian word is 0x1211.
    std::string FileOf(size_t bytes, uint8_t first = 0x11) {
        const std::string path = (dir / ("image-" + std::to_string(bytes))).string();
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < bytes; ++i) out.put(static_cast<char>(first + i));
        return path;
    }
    // The refusal text for any rejected file. When the path cannot be opened at all, a blank line
    // and the reason are appended after it.
    static std::string Refusal(const std::string& path) {
        return "ERROR: Unable to read file " + path + ".\n       The file does not contain all the EEPROM values";
    }
    fs::path dir;
};

TEST_F(EepromFileTest, UsesTheImageSizeAndRefusesShorterFiles) {
    struct Case {
        ChipType chip;
        size_t bytes;
        bool accepted;
        bool clockNote;
    };
    // Files at least the image size are accepted and shorter ones refused. A 0x100-byte Q620 file,
    // which lacks the clock word at 0x100, is accepted with kDefaultClockWord and a note, but a
    // 0x102-byte one is refused.
    const Case cases[] = {
        {Chip6271, 0x57, false, false}, {Chip6271, 0x58, true, false}, {Chip6271, 0x59, true, false},
        {Chip6275, 0x87, false, false}, {Chip6275, 0x88, true, false}, {ChipQ620, 0x100, true, true},
        {ChipQ620, 0x102, false, false}, {ChipQ620, 0x104, true, false}, {ChipQ620, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ChipLabel(c.chip) << " 0x" << std::hex << c.bytes);
        const std::string path = FileOf(c.bytes);
        const EepromFileRead read = ReadEepromFile(path, c.chip);
        ASSERT_EQ(read.image.has_value(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(read.message, Refusal(path));
            continue;
        }
        EXPECT_EQ(read.message, c.clockNote ? std::string(kClockFileMessage) : std::string());
        EXPECT_EQ(read.image->Words()[0], 0x1211) << "the file's first word";
        if (c.clockNote) {
            EXPECT_EQ(read.image->Field(0x100, 4), kDefaultClockWord);
        }
        // A 0x59-byte 6271 file keeps only the first 0x58 bytes.
        if (c.bytes == 0x59) {
            EXPECT_EQ(read.image->FileBytes().size(), 0x58u) << "the extra byte is ignored";
        }
    }
}

TEST_F(EepromFileTest, RefusesWhatIsNotAReadableFileAndSaysWhy) {
    const std::string missing = (dir / "missing.eep").string();
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string unreadable = FileOf(0x58);
    // Mode 0 removes every permission bit.
    chmod(unreadable.c_str(), 0);
    // root reads files whatever their mode bits, so the unreadable case only runs without root.
    const bool root = geteuid() == 0;
    struct Case {
        std::string path;
        const char* reason;
    };
    std::vector<Case> cases{{missing, "No such file or directory"},
                            {dir.string(), "It is a folder, not a file."},
                            {fifo, "It is not a regular file."}};
    if (!root) cases.push_back({unreadable, "Permission denied"});
    for (const Case& c : cases) {
        const EepromFileRead read = ReadEepromFile(c.path, Chip6273);
        EXPECT_FALSE(read.image) << c.path;
        EXPECT_EQ(read.message, Refusal(c.path) + "\n\n" + c.reason);
    }
}

// A save writes exactly the image size and reads back equal. A save that fails in a read-only
// folder must report the error and leave the earlier file readable and unchanged.
TEST_F(EepromFileTest, SavesWholeAndLeavesThePreviousFileOnFailure) {
    EepromImage image(0x58);
    image.SetField(0, 2, 0x6273);
    const std::string path = (dir / "saved.eep").string();
    ASSERT_FALSE(WriteEepromFile(path, image));
    EXPECT_EQ(fs::file_size(path), 0x58u);
    EXPECT_EQ(*ReadEepromFile(path, Chip6273).image, image);

    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EepromImage changed = image;
    changed.SetField(0, 2, 0x1234);
    const auto fault = WriteEepromFile(path, changed);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->rfind("ERROR: Unable to save EEPROM values.\n\n", 0), 0u) << *fault;
    EXPECT_EQ(*ReadEepromFile(path, Chip6273).image, image) << "the old file is intact";
}

// The filter index picks the extension, and it is added only when the last path component has no
// dot. Indexes 0 and 2 give .eep and index 1 gives .bin.
TEST(EepromFileName, GetsTheChosenFiltersExtensionOnlyWithoutADot) {
    EXPECT_EQ(WithEepromExtension("/tmp/board", 0), "/tmp/board.eep");
    EXPECT_EQ(WithEepromExtension("/tmp/board", 1), "/tmp/board.bin");
    EXPECT_EQ(WithEepromExtension("/tmp/board", 2), "/tmp/board.eep");
    EXPECT_EQ(WithEepromExtension("/tmp/board.img", 1), "/tmp/board.img");
    EXPECT_EQ(WithEepromExtension("/tmp/v1.2/board", 1), "/tmp/v1.2/board.bin") << "a dot in a folder does not count";
}

// The images shipped as default.eep are the simulated reference boards' EEPROMs.
TEST(EepromFileName, ShippedDefaultsAreTheReferenceImages) {
    // Each chip's default.eep, found under the data folder in eeprom/<simName>, must load with no
    // note and match the EEPROM words of a freshly built simulated board.
    for (const ChipType chip : {Chip6271, Chip6273, ChipQ620, Chip6275}) {
        const std::string name(ChipInfoFor(chip)->simName);
        const EepromFileRead shipped = ReadEepromFile(std::string(TARVIK_DATA_DIR) + "/eeprom/" + name + "/default.eep", chip);
        ASSERT_TRUE(shipped.image) << shipped.message;
        EXPECT_TRUE(shipped.message.empty());
        SimBus bus = SimBus::ForChips(std::vector<ChipType>{chip});
        EXPECT_EQ(shipped.image->Words(), bus.Board(0).Chip().Eeprom()) << name;
    }
}

}  // namespace
