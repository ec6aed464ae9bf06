/*
 * Checks FindTtyDevices and HasUart against a temporary directory of ordinary files named like tty
 * nodes, so neither real hardware nor /dev is touched. The UART probe is passed to FindTtyDevices
 * as a callback, which lets each test decide which built-in ports count. The expected lists show
 * USB adapters first, then ACM devices, then ttyS ports that have a UART in numeric order, and an
 * adapter with a serial/by-id link is reported under that link.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "serial/TtyDevices.h"

namespace {

// A device directory of plain files named like tty nodes.
struct FakeDeviceDir {
    // The directory name carries the process id, so test processes running side by side do not
    // share it; tests in one process reuse it, which works because each instance removes it when
    // destroyed.
    explicit FakeDeviceDir(std::initializer_list<const char*> names) {
        path = std::filesystem::temp_directory_path() / ("tarvik-ttys-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        // The file's content does not matter; only the name is seen by the scan.
        for (const char* name : names) std::ofstream(path / name).put('\n');
    }
    ~FakeDeviceDir() { std::filesystem::remove_all(path); }
    std::string At(const char* name) const { return (path / name).string(); }
    std::filesystem::path path;
};

TEST(TtyDevices, OffersAdaptersThenBuiltInPortsWithAUartInNumberOrder) {
    // Names without a number after a known prefix (tty0, bare ttyS, ttySx, ttyUSB1.bak, console,
    // ttyprintk) must be dropped, and ttyS1 is dropped because the probe denies it a UART.
    const FakeDeviceDir dir{"ttyS10", "ttyS2", "ttyS0", "ttyS1", "ttyACM0", "ttyUSB1", "ttyUSB0",
                            "tty0",   "ttyS",  "ttySx", "ttyUSB1.bak", "console", "ttyprintk"};
    const std::set<std::string> withUart{dir.At("ttyS0"), dir.At("ttyS2"), dir.At("ttyS10")};
    // The probe receives full paths, which is why withUart holds dir.At paths rather than bare
    // names.
    const auto found =
        FindTtyDevices(dir.path.string(), [&](const std::string& path) { return withUart.contains(path); });
    // Numeric order puts ttyS2 before ttyS10, where plain string order would put ttyS10 first.
    const std::vector<std::string> expected{dir.At("ttyUSB0"), dir.At("ttyUSB1"), dir.At("ttyACM0"),
                                            dir.At("ttyS0"),   dir.At("ttyS2"),   dir.At("ttyS10")};
    EXPECT_EQ(found, expected);
}

TEST(TtyDevices, AnAdapterIsNamedByItsStableLink) {
    const FakeDeviceDir dir{"ttyUSB0", "ttyUSB1", "ttyS0"};
    const auto byId = dir.path / "serial" / "by-id";
    std::filesystem::create_directories(byId);
    // The relative target climbs from serial/by-id back to the device directory.
    std::filesystem::create_symlink("../../ttyUSB1", byId / "usb-FTDI_FT232R_A5XK3RJT-if00-port0");
    // A by-id link to a built-in port does not rename it; ttyS0 keeps its /dev-style name.
    std::filesystem::create_symlink("../../ttyS0", byId / "not-an-adapter");
    const auto found = FindTtyDevices(dir.path.string(), [](const std::string&) { return true; });
    const std::vector<std::string> expected{dir.At("ttyUSB0"), (byId / "usb-FTDI_FT232R_A5XK3RJT-if00-port0").string(),
                                            dir.At("ttyS0")};
    EXPECT_EQ(found, expected) << "built-in ports keep their names";
}

TEST(TtyDevices, AMissingDirectoryOrAFileWithoutUartOffersNothing) {
    // A directory that does not exist gives an empty list and no exception.
    EXPECT_TRUE(FindTtyDevices("/nonexistent/dev", [](const std::string&) { return true; }).empty());
    const FakeDeviceDir dir{"ttyS0"};
    EXPECT_FALSE(HasUart(dir.At("ttyS0"))) << "a plain file has no serial driver";
    // A path that does not exist also reports no UART.
    EXPECT_FALSE(HasUart(dir.At("ttyS9")));
}

}  // namespace
