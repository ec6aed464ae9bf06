// Where the programs look for their shipped data and where file dialogs start.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/DataDirectory.h"
#include "app/LastFolder.h"

namespace {

namespace fs = std::filesystem;

class FileLocationsTest : public testing::Test {
protected:
    FileLocationsTest() {
        std::string pattern = (fs::temp_directory_path() / "tarvik-files-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX of the pattern in place, so the string's own
        // writable buffer is passed; on failure the test is marked failed but carries on.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        root = pattern;
    }
    ~FileLocationsTest() override {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
};

// In the build tree the data folder sits beside the executable, while an installed one uses the
// share folder next to bin; only the data folders are created, never the executables.
TEST_F(FileLocationsTest, DataIsFoundInTheBuildAndTheInstalledLayout) {
    const struct {
        const char* what;
        fs::path executable;
        fs::path data;
    } layouts[] = {
        {"build tree", "build/tarvik", "build/share/tarvik"},
        {"installed", "usr/bin/tarvik", "usr/share/tarvik"},
    };
    for (const auto& layout : layouts) {
        fs::create_directories(root / layout.data);
        EXPECT_EQ(DataDirectoryFor(root / layout.executable), root / layout.data) << layout.what;
    }
}

TEST_F(FileLocationsTest, NoDataDirectoryOrAFileInItsPlaceIsNotFound) {
    fs::create_directories(root / "usr/bin");
    EXPECT_EQ(DataDirectoryFor(root / "usr/bin/tarvik"), std::nullopt);
    fs::create_directories(root / "usr/share");
    // A regular file at the data folder's path must not count as the folder.
    std::ofstream(root / "usr/share/tarvik") << "not a folder";
    EXPECT_EQ(DataDirectoryFor(root / "usr/bin/tarvik"), std::nullopt);
}

TEST_F(FileLocationsTest, TheRunningExecutableIsThisTest) {
    const auto executable = RunningExecutable();
    ASSERT_TRUE(executable);
    EXPECT_EQ(executable->filename(), "app_core_tests");
}

// The remembered folder wins only when it is set, non-empty and still exists on disk; removing it
// brings the fallback back.
TEST_F(FileLocationsTest, DialogsStartInTheRememberedFolderWhileItExists) {
    const std::string boards = (root / "boards").string();
    fs::create_directories(boards);
    EXPECT_EQ(DialogStartFolder(boards, "/fallback"), boards);
    EXPECT_EQ(DialogStartFolder(std::nullopt, "/fallback"), "/fallback");
    EXPECT_EQ(DialogStartFolder(std::string(), "/fallback"), "/fallback");
    fs::remove(boards);
    EXPECT_EQ(DialogStartFolder(boards, "/fallback"), "/fallback");
}

TEST_F(FileLocationsTest, TheChosenFilesFolderIsRememberedAbsolute) {
    EXPECT_EQ(FolderToRemember("/boards/6273/Tarvik.qiv"), "/boards/6273");
    // A bare file name is made absolute against the current directory before its folder is taken.
    EXPECT_EQ(FolderToRemember("Tarvik.qiv"), fs::current_path().string());
}

}  // namespace
