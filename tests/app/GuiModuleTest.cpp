// The program finds its main window's module beside it (build tree) or under
// ../lib/tarvik (installed tree), runs headless without it, and names the
// file and the loader's reason when the module is missing or unusable.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    std::string output;  // standard output and error together
    int status = -1;
};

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

    // Runs the copy in its root folder; the window leaves at its first exposure.
    Outcome Run(const std::string& arguments) const {
        const std::string command = "cd '" + root.string() + "' && QT_QPA_PLATFORM=offscreen TARVIK_STARTUP_PROBE=1 " +
                                    "XDG_CONFIG_HOME='" + root.string() + "' bin/tarvik " + arguments +
                                    " 2>&1 </dev/null";
        Outcome outcome;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.output.append(buffer, n);
        const int status = ::pclose(pipe);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return outcome;
    }

    fs::path root;
};

TEST_F(GuiModuleTest, OpensTheWindowFromEitherLayout) {
    Place(TARVIK_GUI_MODULE, Installed());
    Outcome installed = Run("--simulate");
    EXPECT_EQ(installed.status, 0) << installed.output;
    EXPECT_TRUE(Has(installed.output, "main window exposed")) << installed.output;

    fs::remove(Installed());
    Place(TARVIK_GUI_MODULE, BesideTheProgram());
    Outcome built = Run("--simulate");
    EXPECT_EQ(built.status, 0) << built.output;
    EXPECT_TRUE(Has(built.output, "main window exposed")) << built.output;
}

TEST_F(GuiModuleTest, HeadlessRunsNeedNoModule) {
    const Outcome listing = Run("--simulate --list");
    EXPECT_EQ(listing.status, 0) << listing.output;
    EXPECT_TRUE(Has(listing.output, "6273")) << listing.output;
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
        EXPECT_EQ(outcome.status, 1) << outcome.output;
        EXPECT_TRUE(Has(outcome.output, "tarvik: cannot load the user interface module " + Installed().string() + ": "))
            << outcome.output;
        EXPECT_TRUE(Has(outcome.output, c.reason)) << outcome.output;
        EXPECT_FALSE(Has(outcome.output, "main window exposed"));
    }
}

}  // namespace
