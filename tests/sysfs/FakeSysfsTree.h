#pragma once
// A sysfs PCI device directory built from regular files in a temporary
// directory: vendor, device, config, resource and resourceN per device.
// mmap and positioned reads work on regular files as they do on sysfs, so
// what the backend writes shows up in the files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "access/sysfs/ResourceTable.h"

struct FakeBar {
    BarKind kind = BarKind::Absent;
    uint64_t start = 0;
    uint64_t size = 0;
};

struct FakeDevice {
    std::string name;  // "0000:03:0e.0"
    uint16_t deviceId = 0;
    std::string vendorText = "0x5e2d\n";
    std::vector<FakeBar> bars;  // window 0 upward
    size_t configBytes = 256;   // 64 is what an unprivileged read gets
};

class FakeSysfsTree {
public:
    FakeSysfsTree();
    ~FakeSysfsTree();
    FakeSysfsTree(const FakeSysfsTree&) = delete;
    FakeSysfsTree& operator=(const FakeSysfsTree&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

    // Creates the device directory; config bytes are ConfigByte(offset)
    // with vendor and device ID in the first dword.
    std::filesystem::path Add(const FakeDevice& device);
    std::filesystem::path Dir(const std::string& name) const { return m_root / name; }

    static uint8_t ConfigByte(size_t offset) { return static_cast<uint8_t>(offset * 7 + 3); }

    // Little-endian dword access to any file of the tree.
    static uint32_t ReadDword(const std::filesystem::path& file, uint64_t offset);
    static void WriteDword(const std::filesystem::path& file, uint64_t offset, uint32_t value);
    static void WriteText(const std::filesystem::path& file, const std::string& text);

private:
    std::filesystem::path m_root;
};

// Windows of the boards the tests use.
inline const FakeBar kRegisters200{BarKind::Memory, 0xFEBF0000, 0x200};
inline const FakeBar kIoPorts100{BarKind::Io, 0xD000, 0x100};
inline const FakeBar kLocal64k{BarKind::Memory, 0xFE000000, 0x10000};
inline const FakeBar kLocal4k{BarKind::Memory, 0xFE100000, 0x1000};
inline const FakeBar kNoWindow{};
