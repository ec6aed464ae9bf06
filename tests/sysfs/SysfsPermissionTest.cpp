// A board whose sysfs files an ordinary user may not open, and the same board
// once the udev rule has handed its files to the board group. Mode bits do not
// bind root, so when the tests run as root every open happens in a child
// process that has become an unprivileged user first; a made-up group stands
// in for the tarvik group, given to the files by the shipped udev rule.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "SysfsFixture.h"
#include "access/DeviceScan.h"
#include "support/ScriptedPrompter.h"

namespace {

constexpr uid_t kUnprivilegedUser = 65534;  // nobody
constexpr gid_t kUnprivilegedGroup = 65534;
constexpr gid_t kBoardGroup = 4242;         // what the udev rule's tarvik group is here
constexpr mode_t kRootOnly = 0600;          // how sysfs ships config writes and resourceN
constexpr mode_t kGroupReadWrite = 0660;    // what the udev rule leaves of kRootOnly

bool RunningAsRoot() { return geteuid() == 0; }

// Runs `work` as an unprivileged user in `groups` and hands back its text.
// Without root there is no other user to become, so it runs as the caller.
std::string RunUnprivileged(const std::vector<gid_t>& groups, const std::function<std::string()>& work) {
    if (!RunningAsRoot()) return work();
    int channel[2];
    if (pipe(channel) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string text = "could not drop privileges";
        if (setgroups(groups.size(), groups.data()) == 0 && setgid(kUnprivilegedGroup) == 0 &&
            setuid(kUnprivilegedUser) == 0)
            text = work();
        const ssize_t written = write(channel[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child failed: " + text;
}

class SysfsPermissionTest : public SysfsTest {
protected:
    void SetUp() override {
        AddBoards();
        // The unprivileged user must be able to list the devices, as in /sys.
        std::filesystem::permissions(tree.Root(),
                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
        boardFiles = {tree.Dir(k6271Dir) / "config"};
        for (int bar : {0, 2, 3}) boardFiles.push_back(Resource(k6271Dir, bar));
    }

    // Runs the shipped udev rule's command on the 6271's directory, with the
    // stand-in group in place of tarvik.
    void ApplyUdevRule() {
        std::ifstream file(TARVIK_UDEV_RULE);
        const std::string rule((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_NE(rule.find(R"(ATTR{vendor}=="0x5e2d")"), std::string::npos) << rule;
        const std::string start = "/bin/sh -c '";
        const size_t begin = rule.find(start);
        const size_t end = rule.find('\'', begin + start.size());
        ASSERT_TRUE(begin != std::string::npos && end != std::string::npos) << rule;
        std::string command = rule.substr(begin + start.size(), end - begin - start.size());
        command = std::regex_replace(command, std::regex("/sys%p"), tree.Dir(k6271Dir).string());
        command = std::regex_replace(command, std::regex(" tarvik "), " " + std::to_string(kBoardGroup) + " ");
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Gives the 6271's files the mode and group sysfs would.
    void SetBoardFiles(mode_t mode, gid_t group) {
        for (const auto& file : boardFiles) {
            if (RunningAsRoot()) {
                ASSERT_EQ(chown(file.c_str(), 0, group), 0) << file;
            }
            ASSERT_EQ(chmod(file.c_str(), mode), 0) << file;
        }
    }

    // Opens the 6271 and reads its identifying register, or says why not.
    std::string OpenAndRead() {
        QivHandle handle = nullptr;
        if (api->QivPciDeviceOpen(At(3, 0x0E), handle) != kQivSuccess) return api->LastError();
        int status = 0;
        const uint32_t value = api->QivRegisterRead(handle, 0x70, &status);
        return status == kQivSuccess && value == 0x627110B5 ? "opened" : "read failed";
    }

    std::vector<std::filesystem::path> boardFiles;
};

TEST_F(SysfsPermissionTest, WithoutPermissionTheMessageNamesTheFileAndTheRemedy) {
    // An owner who is not root keeps access through the owner bits unless they are gone too.
    SetBoardFiles(RunningAsRoot() ? kRootOnly : 0, 0);
    const std::string error = RunUnprivileged({}, [this] { return OpenAndRead(); });
    EXPECT_NE(error.find("Permission denied opening " + Resource(k6271Dir, 0).string()), std::string::npos) << error;
    EXPECT_NE(error.find("udev rule 60-tarvik.rules"), std::string::npos) << error;
    EXPECT_NE(error.find("tarvik group"), std::string::npos) << error;

    const std::string configError = RunUnprivileged({}, [this] {
        const uint32_t value = 0;
        return api->QivPciConfigRegisterWrite(3, 0x0E, 0x40, &value) == kQivSuccess ? "written" : api->LastError();
    });
    EXPECT_NE(configError.find("Permission denied opening " + (tree.Dir(k6271Dir) / "config").string()),
              std::string::npos)
        << configError;
}

TEST_F(SysfsPermissionTest, TheOpenFailureMessageCarriesTheReason) {
    SetBoardFiles(RunningAsRoot() ? kRootOnly : 0, 0);
    const std::string shown = RunUnprivileged({}, [this] {
        ScriptedPrompter prompter;
        RecordingSleeper sleeper;
        DeviceContext ctx(*api, prompter, sleeper);
        ScanBus(ctx);
        return prompter.Shown().empty() ? std::string("nothing shown") : prompter.Shown().front();
    });
    EXPECT_EQ(shown.rfind("ERROR: Unable to open device: Bus 03, Slot 0E", 0), 0u) << shown;
    EXPECT_NE(shown.find("\nPermission denied opening " + Resource(k6271Dir, 0).string()), std::string::npos)
        << shown;
}

TEST_F(SysfsPermissionTest, TheUdevRuleGivesTheBoardGroupAccess) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs root to hand the files to another user's group";
    SetBoardFiles(kRootOnly, 0);
    ApplyUdevRule();
    for (const auto& file : boardFiles) {
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_gid, kBoardGroup) << file;
        EXPECT_EQ(info.st_mode & 0777, kGroupReadWrite) << file;
    }
    EXPECT_EQ(RunUnprivileged({kBoardGroup}, [this] { return OpenAndRead(); }), "opened");
    // The same files stay closed to a user outside the group.
    EXPECT_NE(RunUnprivileged({}, [this] { return OpenAndRead(); }).find("Permission denied"), std::string::npos);
}

}  // namespace
