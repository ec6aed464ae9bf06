/*
 * Holds constexpr tables that map each chip's EEPROM bytes to the PCI configuration or local
 * register they load, with the utility's labels and groups, and looks a table up by chip. The two
 * bridge chips share most rows: BridgeFields splices the shared arrays with the four rows that
 * differ, keeping EEPROM offset order. EepromLayoutFor hands out pointers into the static kLayouts
 * table, so its spans stay valid for the program's life. EepromEntries then flattens a layout's
 * runs into one entry per value.
 */
#include "eeprom/EepromLayout.h"

#include <array>

#include "access/ArrayConcat.h"
#include "access/ChipFacts.h"

namespace {

using F = EepromLayoutField;
constexpr auto kPci = EepromTarget::PciConfig;
constexpr auto kLocal = EepromTarget::LocalRegister;
constexpr auto kNone = EepromTarget::None;
using G = EepromGroup;

// 6271 and 6273: identity and interrupt settings, mailboxes 0 and 1, the
// local registers from 00h and from F0h. Four rows differ in label or
// target; the shared ones are stated once.
constexpr std::array<F, 12> kBridgeHead{{
    {0x00, 2, kPci, 0x02, "Device ID", G::Pci},
    {0x02, 2, kPci, 0x00, "Vendor ID", G::Pci},
    {0x04, 3, kPci, 0x09, "Class Code", G::Pci},
    {0x07, 1, kPci, 0x08, "Revision", G::Pci},
    {0x08, 1, kPci, 0x3F, "Max Latency", G::Pci},
    {0x09, 1, kPci, 0x3E, "Min Grant ", G::Pci},
    {0x0A, 1, kPci, 0x3D, "Interrupt Pin", G::Pci},
    {0x0B, 1, kPci, 0x3C, "Interrupt Line", G::Pci},
    {0x0C, 4, kLocal, chip_facts::kBridgeMailboxes[0], "Mailbox 0 (User Defined)", G::Runtime},
    {0x10, 4, kLocal, chip_facts::kBridgeMailboxes[1], "Mailbox 1 (User Defined)", G::Runtime},
    {0x14, 4, kLocal, 0x00, "Range for PCI to Local Address Space 0", G::Local},
    {0x18, 4, kLocal, 0x04, "Remap for PCI to Local Address Space 0", G::Local},
}};
// Kept as its own piece because row 20h, which differs between the chips, comes right after it at
// 1Ch.
constexpr std::array<F, 1> kBridgeArbitration{{
    {0x1C, 4, kLocal, 0x08, "Local Arbitration Register", G::Local},
}};
constexpr std::array<F, 8> kBridgeMiddle{{
    {0x24, 4, kLocal, 0x10, "Range for PCI to Local Expansion ROM", G::Local},
    {0x28, 4, kLocal, 0x14, "Remap for PCI to Local Expansion ROM", G::Local},
    {0x2C, 4, kLocal, 0x18, "Bus Region Descriptor for Space 0/Exp ROM", G::Local},
    {0x30, 4, kLocal, 0x1C, "Range for Direct Master to PCI", G::Local},
    {0x34, 4, kLocal, 0x20, "Local Base Address for Direct Master to PCI Memory", G::Local},
    {0x38, 4, kLocal, 0x24, "Local Bus Address for Direct Master to PCI IO/CFG", G::Local},
    {0x3C, 4, kLocal, 0x28, "PCI Base Address (Remap) for Direct Master to PCI", G::Local},
    {0x40, 4, kLocal, 0x2C, "PCI Config. Addr. Reg. for Direct Master to PCI/CFG", G::Local},
}};
// Sits between the subsystem rows at 44h and 46h and the chip-specific row at 54h.
constexpr std::array<F, 3> kBridgeTail{{
    {0x48, 4, kLocal, 0xF0, "Range for PCI to Local Address Space 1", G::Local},
    {0x4C, 4, kLocal, 0xF4, "Remap for PCI to Local Address Space 1", G::Local},
    {0x50, 4, kLocal, 0xF8, "Local Space1 for PCI to Local Accesses", G::Local},
}};

// Rows 20h, 44h, 46h and 54h of one bridge chip.
constexpr auto BridgeFields(const F& endian, const std::array<F, 2>& subsystem, const F& last) {
    // The nesting places the pieces as head, arbitration, endian, middle, subsystem, tail, last.
    // That yields rows 00h through 54h in offset order, 28 rows in all.
    return Concat(Concat(Concat(Concat(Concat(Concat(kBridgeHead, kBridgeArbitration), std::array<F, 1>{endian}),
                                       kBridgeMiddle),
                                subsystem),
                         kBridgeTail),
                  std::array<F, 1>{last});
}

// The same offsets as the 6273, but row 54h loads PCI offset 30h here, where the 6273 loads 48h,
// and three labels differ.
constexpr auto k6271Fields = BridgeFields(
    {0x20, 4, kLocal, 0x0C, "Local Bus Big/Little Endian Descriptor Register", G::Local},
    {{{0x44, 2, kPci, 0x2E, "Subsystem Dev ID", G::Pci}, {0x46, 2, kPci, 0x2C, "Subsytem Ven ID", G::Pci}}},
    {0x54, 4, kPci, 0x30, "PCI Base Address for Local Expansion ROM", G::Pci});
constexpr auto k6273Fields = BridgeFields(
    {0x20, 4, kLocal, 0x0C, "Endian-Local Misc-VPD Boundary Register", G::Local},
    {{{0x44, 2, kPci, 0x2E, "Sub Device ID", G::Pci}, {0x46, 2, kPci, 0x2C, "Sub Vendor ID", G::Pci}}},
    {0x54, 4, kPci, 0x48, "Hot Swap Control", G::Pci});

// Shared by the Q620's last table row and the layout's clockField, so both name offset 100h. In
// the table below, the label-less rows are runs. For example, 18h with count 18 expands to EEPROM
// 18h to 5Ch loading A0h to E4h, and the next run starts at 60h.
constexpr uint16_t kQ620ClockField = 0x100;

// Q620: the local registers first (named by their offsets), then
// configuration space, then the control register and the clock.
constexpr std::array<F, 19> kQ620Fields{{
    {0x00, 4, kLocal, 0x84, {}, G::Local, 6},
    {0x18, 4, kLocal, 0xA0, {}, G::Local, 18},
    {0x60, 4, kLocal, 0x100, {}, G::Local, 27},
    {0xCC, 4, kLocal, chip_facts::kQ620Mailboxes[0], {}, G::Local, 2},
    {0xD4, 2, kPci, 0x02, "Device ID", G::Pci},
    {0xD6, 2, kPci, 0x00, "Vendor ID", G::Pci},
    {0xD8, 4, kPci, 0x08, "Class Code", G::Pci},
    {0xDC, 2, kPci, 0x2E, "Subsystem ID", G::Pci},
    {0xDE, 2, kPci, 0x2C, "Sub Vendor ID", G::Pci},
    {0xE0, 4, kPci, 0x34, "Cap Pointer", G::Pci},
    {0xE4, 2, kPci, 0x3E, "Min_Gnt", G::Pci},
    {0xE6, 2, kPci, 0x3C, "Interrupt Line", G::Pci},
    {0xE8, 4, kPci, 0x40, "PM Cap", G::Pci},
    {0xEC, 4, kPci, 0x48, "PM Scale", G::Pci},
    {0xF0, 4, kPci, 0x4C, "Pwr Consumed", G::Pci},
    {0xF4, 4, kPci, 0x50, "Pwr Dissipated", G::Pci},
    {0xF8, 4, kPci, 0x54, "Hot Swap C/S", G::Pci},
    {0xFC, 4, kLocal, kQ620Facts.control, {}, G::Local},
    {kQ620ClockField, 4, kNone, 0, "Clock Frequency (MHz) ", G::Clock},
}};

// 6275: configuration space (two words padding), then the local registers
// from 00h in register order and the two hidden ones.
constexpr std::array<F, 38> k6275Fields{{
    {0x00, 2, kPci, 0x02, "Device ID", G::Pci},
    {0x02, 2, kPci, 0x00, "Vendor ID", G::Pci},
    {0x04, 2, kPci, 0x06, "PCI Status", G::Pci},
    {0x06, 2, kNone, 0, {}, G::Pci, 1, false},
    {0x08, 4, kPci, 0x08, "Class Code/Revision", G::Pci},
    {0x0C, 2, kPci, 0x2E, "Subsystem ID", G::Pci},
    {0x0E, 2, kPci, 0x2C, "Subsytem Ven ID", G::Pci},
    {0x10, 2, kNone, 0, {}, G::Pci, 1, false},
    {0x12, 2, kPci, 0x34, "New Cap_Ptr", G::Pci},
    {0x14, 4, kPci, 0x3C, "Interrupt Line", G::Pci},
    {0x18, 4, kPci, 0x40, "PM Cap", G::Pci},
    {0x1C, 4, kPci, 0x44, "PM CS", G::Pci},
    {0x20, 4, kPci, 0x48, "Hot Swap", G::Pci},
    {0x24, 4, kPci, 0x4C, "VPD_Next_Cap_Ptr", G::Pci},
    {0x28, 4, kLocal, 0x00, "Range for Space 0", G::Local},
    {0x2C, 4, kLocal, 0x04, "Range for Space 1", G::Local},
    {0x30, 4, kLocal, 0x08, "Range for Space 2", G::Local},
    {0x34, 4, kLocal, 0x0C, "Range for Space 3", G::Local},
    {0x38, 4, kLocal, 0x10, "Range for Expansion ROM", G::Local},
    {0x3C, 4, kLocal, 0x14, "Remap for Space 0", G::Local},
    {0x40, 4, kLocal, 0x18, "Remap for Space 1", G::Local},
    {0x44, 4, kLocal, 0x1C, "Remap for Space 2", G::Local},
    {0x48, 4, kLocal, 0x20, "Remap for Space 3", G::Local},
    {0x4C, 4, kLocal, 0x24, "Remap for Expansion ROM", G::Local},
    {0x50, 4, kLocal, 0x28, "Descriptor for Space 0", G::Local},
    {0x54, 4, kLocal, 0x2C, "Descriptor for Space 1", G::Local},
    {0x58, 4, kLocal, 0x30, "Descriptor for Space 2", G::Local},
    {0x5C, 4, kLocal, 0x34, "Descriptor for Space 3", G::Local},
    {0x60, 4, kLocal, 0x38, "Descriptor for Expansion ROM", G::Local},
    {0x64, 4, kLocal, 0x3C, "CS 0", G::Local},
    {0x68, 4, kLocal, 0x40, "CS 1", G::Local},
    {0x6C, 4, kLocal, 0x44, "CS 2", G::Local},
    {0x70, 4, kLocal, 0x48, "CS 3", G::Local},
    {0x74, 4, kLocal, 0x4C, "Intr. c/s", G::Local},
    {0x78, 4, kLocal, 0x50, "Init. Control ", G::Local},
    {0x7C, 4, kLocal, 0x54, "I/O", G::Local},
    {0x80, 4, kLocal, 0x70, "Hidden 1 Power Management Data Select", G::Hidden},
    {0x84, 4, kLocal, 0x74, "Hidden 2 Power Management Data Scale", G::Hidden},
}};

// Pairs a chip type with its layout for the lookup below.
struct ChipLayout {
    ChipType chip;
    EepromLayout layout;
};

// Only the Q620 entry names a clock field; the others carry std::nullopt.
constexpr std::array<ChipLayout, 4> kLayouts{{
    {Chip6271, {k6271Fields, std::nullopt}},
    {Chip6273, {k6273Fields, std::nullopt}},
    {ChipQ620, {kQ620Fields, kQ620ClockField}},
    {Chip6275, {k6275Fields, std::nullopt}},
}};

}  // namespace

// Searches linearly and returns the address of the static entry; any chip type absent from
// kLayouts gives nullptr.
const EepromLayout* EepromLayoutFor(ChipType chip) {
    for (const auto& entry : kLayouts)
        if (entry.chip == chip) return &entry.layout;
    return nullptr;
}

std::vector<EepromEntry> EepromEntries(const EepromLayout& layout) {
    // Run members are 4-byte fields, so both the EEPROM offset and the register offset advance by
    // 4 per step.
    constexpr int kRunStep = 4;
    std::vector<EepromEntry> entries;
    // Each row gives count entries; most rows have count 1. For example, a row at EEPROM 00h,
    // target 84h, count 6 gives entries at 00h, 04h, ..., 14h loading 84h, 88h, ..., 98h. Label,
    // group and shown copy into every entry, so a run's entries all have empty labels. The 6275's
    // padding rows still produce entries, with target None and shown false.
    for (const EepromLayoutField& f : layout.fields)
        for (int i = 0; i < f.count; ++i)
            entries.push_back({static_cast<uint16_t>(f.eepromOffset + kRunStep * i), f.bytes, f.target,
                               static_cast<uint16_t>(f.targetOffset + kRunStep * i), f.label, f.group, f.shown});
    return entries;
}
