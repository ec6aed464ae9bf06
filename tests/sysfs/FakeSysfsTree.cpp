/*
 * Builds fake sysfs PCI device directories under a fresh temporary directory and deletes the whole
 * tree on destruction. Add writes a device's vendor, device, config and resource files from a
 * FakeDevice, and creates one resourceN file, sized to the window, for each window that is
 * present, so the backend can map or read them as it would on sysfs. ReadDword and WriteDword let
 * a test inspect or patch any of these files as a little-endian dword at a byte offset.
 */
#include "FakeSysfsTree.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>

#include "access/ByteOrder.h"

FakeSysfsTree::FakeSysfsTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-sysfs-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern's buffer becomes the created path; on
    // failure the test is marked failed but construction goes on with the unchanged pattern.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    m_root = pattern;
}

FakeSysfsTree::~FakeSysfsTree() {
    // Errors go into ignored instead of being thrown from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

void FakeSysfsTree::WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::filesystem::path FakeSysfsTree::Add(const FakeDevice& device) {
    const auto dir = m_root / device.name;
    std::filesystem::create_directories(dir);
    WriteText(dir / "vendor", device.vendorText);
    char text[16];
    // The device file uses the sysfs text form, e.g. device ID 0x6271 is written as "0x6271\n".
    std::snprintf(text, sizeof text, "0x%04x\n", device.deviceId);
    WriteText(dir / "device", text);

    std::string config(device.configBytes, '\0');
    // Every config byte starts as ConfigByte(offset), e.g. offset 2 gives 2*7+3 = 17; then, if a
    // whole dword fits, dword 0 is overwritten with vendor 5E2D low and the device ID high, e.g.
    // 0x6271 gives 0x62715E2D.
    for (size_t i = 0; i < config.size(); ++i) config[i] = static_cast<char>(ConfigByte(i));
    WriteText(dir / "config", config);
    if (device.configBytes >= 4) WriteDword(dir / "config", 0, 0x5E2Du | (uint32_t{device.deviceId} << 16));

    std::string resource;
    for (size_t bar = 0; bar < 6; ++bar) {
        const FakeBar window = bar < device.bars.size() ? device.bars[bar] : FakeBar{};
        // Flags by kind: Memory 0x40200, Io 0x40101, Absent 0.
        const uint64_t flags = window.kind == BarKind::Memory ? 0x40200 : window.kind == BarKind::Io ? 0x40101 : 0;
        // A zero-size window is listed as all zeros; otherwise the end is inclusive, e.g. start
        // FEBF0000 with size 200 ends at FEBF01FF.
        const uint64_t end = window.size ? window.start + window.size - 1 : 0;
        char line[80];
        std::snprintf(line, sizeof line, "0x%016llx 0x%016llx 0x%016llx\n",
                      static_cast<unsigned long long>(window.size ? window.start : 0),
                      static_cast<unsigned long long>(end), static_cast<unsigned long long>(flags));
        resource += line;
        // Only windows that are not Absent get a resourceN file, sized to the window even when
        // that size is zero.
        if (window.kind != BarKind::Absent) {
            const auto file = dir / ("resource" + std::to_string(bar));
            std::ofstream(file).close();
            std::filesystem::resize_file(file, window.size);
        }
    }
    // The kernel lists the expansion ROM and bridge windows after the six.
    resource += "0x0000000000000000 0x0000000000000000 0x0000000000000000\n";
    WriteText(dir / "resource", resource);
    return dir;
}

uint32_t FakeSysfsTree::ReadDword(const std::filesystem::path& file, uint64_t offset) {
    uint8_t bytes[4]{};
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes), 4);
    // A short read leaves the missing bytes zero and is reported as a failed expectation, not a
    // fatal one.
    EXPECT_EQ(in.gcount(), 4) << file << " at " << offset;
    return LoadLe32(bytes);
}

void FakeSysfsTree::WriteDword(const std::filesystem::path& file, uint64_t offset, uint32_t value) {
    uint8_t bytes[4];
    StoreLe32(bytes, value);
    // Opening with in|out keeps the existing contents, so only the four bytes at offset change;
    // the file has to exist already.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(reinterpret_cast<const char*>(bytes), 4);
    ASSERT_TRUE(out.good()) << file;
}
