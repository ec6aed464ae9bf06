#pragma once
// A fake bus with one board of each chip that has its own window layout,
// plus devices the backend must pass over, and the backend over it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeSysfsTree.h"
#include "access/sysfs/SysfsQivApi.h"

inline constexpr const char* k6271Dir = "0000:03:0e.0";
inline constexpr const char* kQ620Dir = "0000:04:00.0";
inline constexpr const char* k6275Dir = "0000:05:01.0";
inline constexpr const char* kOtherVendorDir = "0000:00:1f.0";

class SysfsTest : public testing::Test {
protected:
    // The 6271 and Q620 identify themselves in registers 70h and E8h; the
    // 6275's register window is too small to hold E8h.
    void AddBoards() {
        tree.Add({k6271Dir, 0x6271, "0x5e2d\n", {kRegisters200, kIoPorts100, kLocal64k, kLocal4k}});
        FakeSysfsTree::WriteDword(Resource(k6271Dir, 0), 0x70, 0x627110B5);
        tree.Add({kQ620Dir, 0x0620, "0x5e2d\n", {{BarKind::Memory, 0xFEA00000, 0x400}, kLocal64k, kLocal4k}});
        FakeSysfsTree::WriteDword(Resource(kQ620Dir, 0), 0xE8, 0x06200001);
        tree.Add({k6275Dir, 0x6275, "0x5e2d\n", {{BarKind::Memory, 0xFE900000, 0x80}, kIoPorts100, kLocal4k}});
        tree.Add({kOtherVendorDir, 0x2922, "0x8086\n", {kRegisters200}});
    }

    std::filesystem::path Resource(const std::string& dir, int bar) const {
        return tree.Dir(dir) / ("resource" + std::to_string(bar));
    }

    QivLocation At(uint32_t bus, uint32_t slot) const {
        QivLocation location;
        location.busNumber = bus;
        location.slotNumber = slot;
        return location;
    }

    // Opens the device at bus/slot; fails the test when it does not open.
    QivHandle Open(uint32_t bus, uint32_t slot) {
        QivHandle handle = nullptr;
        EXPECT_EQ(api->QivPciDeviceOpen(At(bus, slot), handle), kQivSuccess) << api->LastError();
        return handle;
    }

    FakeSysfsTree tree;
    std::unique_ptr<SysfsQivApi> api = std::make_unique<SysfsQivApi>(tree.Root());
};
