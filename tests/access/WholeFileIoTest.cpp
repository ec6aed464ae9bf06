// Whole-file replace and read on the real file system: links, modes and
// targets that are not regular files.

#include "access/WholeFileIo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

class WholeFileIo : public ::testing::Test {
protected:
    WholeFileIo() {
        dir = fs::temp_directory_path() / ("tarvik-wholefile-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~WholeFileIo() override { fs::remove_all(dir); }

    std::string PathOf(const char* name) const { return (dir / name).string(); }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::optional<std::string> Replace(const std::string& path, std::string_view text,
                                              FileDurability durability = FileDurability::Synced) {
        return ReplaceFileWhole(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                                durability);
    }
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }

    fs::path dir;
};

TEST_F(WholeFileIo, ALinkIsFollowedAndStaysALink) {
    const std::string target = PathOf("real.qiv");
    Put(target, "old");
    fs::create_symlink("real.qiv", PathOf("link.qiv"));
    EXPECT_EQ(Replace(PathOf("link.qiv"), "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(PathOf("link.qiv")));
    EXPECT_EQ(Contents(target), "new");
    // A link whose target is not there yet creates the target.
    fs::create_symlink("later.qiv", PathOf("dangling.qiv"));
    EXPECT_EQ(Replace(PathOf("dangling.qiv"), "made"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(PathOf("dangling.qiv")));
    EXPECT_EQ(Contents(PathOf("later.qiv")), "made");
    EXPECT_EQ(Entries(), 4u);  // no temporary file left behind
}

// A cached replace swaps the new file in and removes the old one rather
// than renaming over it; the result must be the same.
TEST_F(WholeFileIo, AReplacedFileKeepsItsModeSyncedOrCached) {
    const std::string path = PathOf("private.bin");
    fs::create_symlink("private.bin", PathOf("link.bin"));
    for (const FileDurability durability : {FileDurability::Synced, FileDurability::Cached}) {
        Put(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(Replace(PathOf("link.bin"), "new", durability), std::nullopt);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(Contents(path), "new");
        EXPECT_TRUE(fs::is_symlink(PathOf("link.bin")));
        EXPECT_EQ(Entries(), 2u);  // neither the old file nor a temporary one is left
    }
    // A new file is made either way.
    EXPECT_EQ(Replace(PathOf("fresh.bin"), "made", FileDurability::Cached), std::nullopt);
    EXPECT_EQ(Contents(PathOf("fresh.bin")), "made");
}

TEST_F(WholeFileIo, TargetsThatAreNotRegularFilesAreRefusedAndKept) {
    const std::string fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, PathOf("to-fifo"));
    fs::create_directory(PathOf("sub"));
    for (const char* name : {"fifo", "to-fifo", "sub"}) {
        const auto fault = Replace(PathOf(name), "x");
        ASSERT_TRUE(fault) << name;
        EXPECT_EQ(*fault, "not a regular file; name a file to write") << name;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(PathOf("to-fifo")));
    EXPECT_TRUE(fs::is_directory(PathOf("sub")));
    EXPECT_EQ(Entries(), 3u);
}

TEST_F(WholeFileIo, ReadingTakesOnlyRegularFilesUpToTheLimit) {
    std::vector<uint8_t> bytes;
    const std::string fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::optional<FileFault::Kind> kind;
    };
    Put(PathOf("small"), "1234");
    Put(PathOf("large"), "12345");
    for (const Case& c : {Case{PathOf("small"), std::nullopt}, Case{PathOf("large"), FileFault::TooLarge},
                          Case{fifo, FileFault::NotRegular}, Case{"/dev/zero", FileFault::NotRegular},
                          Case{dir.string(), FileFault::NotRegular}, Case{PathOf("missing"), FileFault::Missing}}) {
        const auto fault = ReadRegularFile(c.path, 4, bytes);
        EXPECT_EQ(fault ? std::optional(fault->kind) : std::nullopt, c.kind) << c.path;
    }
    ASSERT_FALSE(ReadRegularFile(PathOf("small"), 4, bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'1', '2', '3', '4'}));
}

// A file nobody may write is refused as editors refuse it, even for the
// superuser, whom the system would let write; through a link too. The file
// and its mode stay as they were.
TEST_F(WholeFileIo, AReadOnlyFileIsRefusedAndKept) {
    const std::string path = PathOf("board.eep");
    fs::create_symlink("board.eep", PathOf("link.eep"));
    for (const char* name : {"board.eep", "link.eep"}) {
        Put(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        const auto fault = Replace(PathOf(name), "new");
        ASSERT_TRUE(fault) << name;
        EXPECT_EQ(*fault, PathOf(name) + " is read-only");
        EXPECT_EQ(Contents(path), "old");
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0444u);
        EXPECT_EQ(Entries(), 2u) << "no temporary file left behind";
    }
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(Replace(path, "new"), std::nullopt) << "writable again";
}

// Files a program keeps for itself refuse links both ways: a link planted
// there neither has its target overwritten nor read.
TEST_F(WholeFileIo, RefusedLinksAreNeitherFollowedNorReplaced) {
    Put(PathOf("notes.txt"), "the user's notes");
    fs::create_symlink("notes.txt", PathOf("eeprom.bin"));
    const std::string bytes = "image";
    const auto fault = ReplaceFileWhole(PathOf("eeprom.bin"), std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                        FileDurability::Synced, LinkHandling::Refuse);
    EXPECT_TRUE(fault);
    std::vector<uint8_t> read;
    const auto readFault = ReadRegularFile(PathOf("eeprom.bin"), 100, read, LinkHandling::Refuse);
    ASSERT_TRUE(readFault);
    EXPECT_EQ(readFault->kind, FileFault::Link);
    EXPECT_EQ(Contents(PathOf("notes.txt")), "the user's notes");
    EXPECT_TRUE(fs::is_symlink(PathOf("eeprom.bin")));
    EXPECT_EQ(Entries(), 2u);
}

TEST(WholeFileTemporaries, OnlyTheProgramsOwnNamingIsRecognised) {
    EXPECT_TRUE(IsTemporaryFor("flash.bin.tmp-a1B2c3", "flash.bin"));
    for (const char* other : {"flash.bin", "flash.bin.tmp-", "flash.bin.tmp-a1B2c", "flash.bin.tmp-a1B2c34",
                              "flash.bin.tmp-a1B2c.", "eeprom.bin.tmp-a1B2c3", "xflash.bin.tmp-a1B2c3", "flash.bin-tmp-a1B2c3"})
        EXPECT_FALSE(IsTemporaryFor(other, "flash.bin")) << other;
}

}  // namespace
