// The program finds its main window's module beside it (build tree) or under
// ../lib/tarvik (installed tree), runs headless without it, and names the
// file and the loader's reason when the module is missing or unusable.

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ShellCommand.h"

namespace fs = std::filesystem;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A copy of the program in root/bin, so that it looks for its module there.
class GuiModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tarvik-gui-module-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::copy_file(TARVIK_BINARY, root / "bin" / "tarvik");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path Installed() const { return root / "lib" / "tarvik" / "tarvik-gui.so"; }
    fs::path BesideTheProgram() const { return root / "bin" / "lib" / "tarvik" / "tarvik-gui.so"; }

    static void Place(const fs::path& from, const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to);
    }

    // Runs the copy in its root folder; the window leaves at its first
    // exposure. `prefix`: environment settings or a wrapper command.
    Outcome Run(const std::string& arguments, const std::string& prefix = "") const {
        const std::string command = "cd '" + root.string() + "' && QT_QPA_PLATFORM=offscreen TARVIK_STARTUP_PROBE=1 " +
                                    "XDG_CONFIG_HOME='" + root.string() + "' " + prefix + " bin/tarvik " + arguments +
                                    " 2>&1 </dev/null";
        return RunShellCommand(command);
    }

    fs::path root;
};

TEST_F(GuiModuleTest, OpensTheWindowFromEitherLayout) {
    Place(TARVIK_GUI_MODULE, Installed());
    Outcome installed = Run("--simulate");
    EXPECT_EQ(installed.status, 0) << installed.out;
    EXPECT_TRUE(Has(installed.out, "main window exposed")) << installed.out;

    fs::remove(Installed());
    Place(TARVIK_GUI_MODULE, BesideTheProgram());
    Outcome built = Run("--simulate");
    EXPECT_EQ(built.status, 0) << built.out;
    EXPECT_TRUE(Has(built.out, "main window exposed")) << built.out;
}

// The font configuration is read on another processor while the window is
// built; with a single processor to run on, the toolkit reads it itself.
TEST_F(GuiModuleTest, OpensTheWindowOnOneProcessor) {
    Place(TARVIK_GUI_MODULE, BesideTheProgram());
    cpu_set_t allowed;
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int first = 0;
    while (!CPU_ISSET(first, &allowed)) ++first;
    const Outcome outcome = Run("--simulate", "taskset -c " + std::to_string(first));
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_TRUE(Has(outcome.out, "main window exposed")) << outcome.out;
}

// Every picture the main window shows at start-up is drawn by the program:
// reading a single image file would load all image-format plugins first.
TEST_F(GuiModuleTest, StartingLoadsNoImageFormatPlugin) {
    Place(TARVIK_GUI_MODULE, BesideTheProgram());
    const Outcome outcome = Run("--simulate", "LD_DEBUG=files");
    ASSERT_TRUE(Has(outcome.out, "main window exposed")) << outcome.out;
    ASSERT_TRUE(Has(outcome.out, "tarvik-gui.so")) << "the loader reports the files it opens";
    EXPECT_FALSE(Has(outcome.out, "imageformats")) << outcome.out;
}

TEST_F(GuiModuleTest, HeadlessRunsNeedNoModule) {
    const Outcome listing = Run("--simulate --list");
    EXPECT_EQ(listing.status, 0) << listing.out;
    EXPECT_TRUE(Has(listing.out, "6273")) << listing.out;
}

TEST_F(GuiModuleTest, AnUnusableModuleIsNamedWithTheReason) {
    struct Case {
        const char* name;
        const char* content;  // written as the module; nullptr: no such file
        bool moduleWithoutEntry;  // a real module that lacks the entry point
        const char* reason;  // part of the loader's own words
    };
    const Case cases[] = {
        {"missing", nullptr, false, "No such file or directory"},
        {"not a library", "not an ELF file\n", false, "tarvik-gui.so: "},
        {"no entry point", nullptr, true, "TarvikRunGui"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "lib");
        if (c.content) {
            fs::create_directories(Installed().parent_path());
            std::ofstream(Installed()) << c.content;
        }
        if (c.moduleWithoutEntry) Place(MODULE_WITHOUT_ENTRY, Installed());
        const Outcome outcome = Run("--simulate");
        EXPECT_EQ(outcome.status, 1) << outcome.out;
        EXPECT_TRUE(Has(outcome.out, "tarvik: cannot load the user interface module " + Installed().string() + ": "))
            << outcome.out;
        EXPECT_TRUE(Has(outcome.out, c.reason)) << outcome.out;
        EXPECT_FALSE(Has(outcome.out, "main window exposed"));
    }
}

}  // namespace
