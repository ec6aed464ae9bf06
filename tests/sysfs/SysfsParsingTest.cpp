// The text formats sysfs hands out: device directory names, hexadecimal
// attributes and the resource list.

#include <gtest/gtest.h>

#include "access/sysfs/PciFunctionDir.h"
#include "access/sysfs/ResourceTable.h"
#include "access/sysfs/SysfsText.h"

namespace {

TEST(SysfsParsing, PciAddressNames) {
    // Names take the form domain:bus:slot.function, in four, two, two and one hexadecimal digits.
    const auto good = ParsePciAddress("0001:3a:1f.7");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->domain, 1u);
    EXPECT_EQ(good->bus, 0x3Au);
    EXPECT_EQ(good->slot, 0x1Fu);
    EXPECT_EQ(good->function, 7u);

    // Rejected here: a missing function, a non-digit after the function, a three-digit domain, a
    // wrong separator, slot 20h above 1Fh, function 8, a non-hex digit and a name that is no
    // address.
    for (const char* bad : {"", "0000:03:0e", "0000:03:0e.0x", "000:03:0e.0", "0000-03:0e.0", "0000:03:20.0",
                            "0000:03:0e.8", "0000:0g:0e.0", "pci0000:00"})
        EXPECT_FALSE(ParsePciAddress(bad)) << bad;
}

TEST(SysfsParsing, HexNumbers) {
    // An optional 0x prefix and the full 64-bit range are accepted; a bare prefix, a sign,
    // trailing space, a non-hex digit or 17 digits are rejected.
    EXPECT_EQ(ParseHexNumber("0x5e2d"), 0x5E2Du);
    EXPECT_EQ(ParseHexNumber("FFFFFFFFFFFFFFFF"), 0xFFFFFFFFFFFFFFFFu);
    for (const char* bad : {"", "0x", "-1", "+1", "0x12 ", "12g", "1FFFFFFFFFFFFFFFF"})
        EXPECT_FALSE(ParseHexNumber(bad)) << bad;
}

TEST(SysfsParsing, ResourceListKindsAndSizes) {
    // Each line is start, inclusive end and flags; size is end minus start plus one, e.g. FEBF01FF
    // - FEBF0000 + 1 = 200h, and an all-zero line is Absent.
    const auto table = ParseResourceTable(
        "0x00000000febf0000 0x00000000febf01ff 0x0000000000040200\n"
        "0x000000000000d000 0x000000000000d0ff 0x0000000000040101\n"
        "0x0000000000000000 0x0000000000000000 0x0000000000000000\n"
        "0x00000000fe000000 0x00000000fe00ffff 0x0000000000042208\n");
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)[0].kind, BarKind::Memory);
    EXPECT_EQ((*table)[0].start, 0xFEBF0000u);
    EXPECT_EQ((*table)[0].size, 0x200u);
    EXPECT_EQ((*table)[1].kind, BarKind::Io);
    EXPECT_EQ((*table)[1].size, 0x100u);
    EXPECT_EQ((*table)[2].kind, BarKind::Absent);
    EXPECT_EQ((*table)[3].size, 0x10000u);
    EXPECT_EQ((*table)[4].kind, BarKind::Absent);  // lines the file does not have

    // Rejected: an end before the start, two or four fields instead of three, and a non-hex start.
    for (const char* bad :
         {"0x1000 0x0fff 0x200\n", "0x1000 0x1fff\n", "0x1000 0x1fff 0x200 0x0\n", "zz 0x1fff 0x200\n"})
        EXPECT_FALSE(ParseResourceTable(bad)) << bad;
}

}  // namespace
