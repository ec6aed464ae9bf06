/*
 * Defines the per-chip table of EEPROM utility view settings, the 6273's boundary dialog layout,
 * and the lookup by chip. Detail buttons name their dialogs through plain function pointers, so
 * each resolves its layout when asked rather than at static initialisation. Most resolve a
 * registered dialog by id. The 6273's row at 20h instead returns the local boundary layout, with a
 * mask that trims the value handed to it.
 */
#include "eeprom/EepromMembers.h"

#include <algorithm>

namespace {


// The 6271 lists the NM93CS46 and NM93CS56 types; the 6273 and 6275 share kLaterTypes.
constexpr std::array<EepromTypeName, 2> k6271Types{{{EepromNM93CS46, "NS93CS46"}, {EepromNM93CS56, "NS93CS56"}}};
constexpr std::array<EepromTypeName, 2> kLaterTypes{{{EepromNM93CS56, "NS93CS56"}, {EepromNM93CS66, "NS93CS66"}}};

// Each DialogId instantiates a separate function, so each decays to a plain function pointer that
// EepromDetail::layout can hold.
template <DialogId id>
const DialogLayout* Registered() {
    return FindDialogLayout(id);
}

// Bits 11 and 24 to 31 are not the dialog's: it clears them.
constexpr uint32_t kBoundaryBits = 0x00FFF7FF;

// Offsets are the 4-byte 6271 rows that get a "->" button: 1Ch arbitration, 20h endian, 2Ch and
// 50h descriptors, and 3Ch and 40h direct master.
constexpr std::array<EepromDetail, 6> k6271Details{{
    {0x1C, Registered<DialogId::ModeArbitration6271>},
    {0x20, Registered<DialogId::EndianDescriptor>},
    {0x2C, Registered<DialogId::Region0Descriptor>},
    {0x3C, Registered<DialogId::DmPciRemap6271>},
    {0x40, Registered<DialogId::DmConfigIo>},
    {0x50, Registered<DialogId::Region1Descriptor>},
}};
// The lambda captures nothing, so it converts to the function pointer. With keptBits, a stored
// 0xFF000800 reaches the dialog as 0, and 0x00123456 reaches it unchanged.
constexpr std::array<EepromDetail, 6> k6273Details{{
    {0x1C, Registered<DialogId::ModeArbitration6273>},
    {0x20, [] { return &BoundaryDialogLayout(); }, kBoundaryBits},
    {0x2C, Registered<DialogId::Region0Descriptor>},
    {0x3C, Registered<DialogId::DmPciRemap6273>},
    {0x40, Registered<DialogId::DmConfigIo>},
    {0x50, Registered<DialogId::Region1Descriptor>},
}};

// Captions by EepromGroup: PCI, local, run-time, hidden, clock.
constexpr std::array<EepromMember, 4> kMembers{{
    {Chip6271, "6271 EEPROM Values", "6271",
     {"PCI Configuration Registers", "Local Configuration Registers", "Run-time Registers", "", ""},
     OffsetDisplay::Mapping, DeviceReadTime::AtInitialisation, "&Close", "&Write", "", "&Refresh", "Save &As...", false,
     k6271Types, true, k6271Details},
    {Chip6273, "6273 Serial Eeprom", "6273",
     {"PCI Configuration Registers", "Local Configuration Registers", "Runtime Registers", "", ""},
     OffsetDisplay::Mapping, DeviceReadTime::AtInitialisation, "&Close", "&Write", "", "&Refresh", "Save &As...", false,
     kLaterTypes, true, k6273Details},
    {ChipQ620, "Q620 EEPROM Values", "Q620",
     {"PCI Configuration Registers", "Local Registers", "", "", "Q620 Clock Frequency"},
     OffsetDisplay::Eeprom, DeviceReadTime::BeforeOpening, "&Cancel", "&Apply", "&OK", "", "&Save As...", true, {}, true, {}},
    {Chip6275, "PCI 6275 EEPROM", "6275",
     {"PCI Configuration Registers", "Local Configuration Registers", "", "Hidden Registers", ""},
     OffsetDisplay::Eeprom, DeviceReadTime::BeforeOpening, "&Cancel", "&Write", "&OK", "", "Save &As...", false,
     kLaterTypes, false, {}},
}};

// Bits 11 and 15 have no row. Bits 16 to 23 form one hex field of at most two lower-case
// characters.
constexpr BitField kBoundaryFields[] = {
    {"Configuration Register Big Endian Mode", FieldKind::Check, 0},
    {"Direct Master Big Endian Mode", FieldKind::Check, 1},
    {"Direct Slave Address Space 0 Big Endian Mode", FieldKind::Check, 2},
    {"Direct Slave Address Exp ROM 0 Big Endian Mode", FieldKind::Check, 3},
    {"Big Endian Byte Lane Mode", FieldKind::Check, 4},
    {"Direct Slave Address Space 1 Big Endian Mode", FieldKind::Check, 5},
    {"DMA Channel 1 Big Endian Mode", FieldKind::Check, 6},
    {"DMA Channel 0 Big Endian Mode", FieldKind::Check, 7},
    {"I/O accesses to Configuration registers enable", FieldKind::Check, 8},
    {"Shift Base Address Register 1", FieldKind::Check, 9},
    {"Local Init Status: Local Init done", FieldKind::Check, 10},
    {"Enable PCI6273 to operate in Delayed Transaction for Direct Master Reads", FieldKind::Check, 12},
    {"TEA# Input Interrupt Mask", FieldKind::Check, 13},
    {"Direct Master Write FIFO Almost Full RETRY# Output Enable", FieldKind::Check, 14},
    {.label = "Serial EEPROM Write-Protected Address ", .kind = FieldKind::Hex, .lsb = 16, .width = 8, .digits = 1,
     .maxChars = 2, .lowerCase = true},
};

// Caps the dialog's value at 24 bits, the same span kBoundaryBits keeps.
constexpr uint8_t kBoundaryValueBits = 24;
// Carries DialogId::None; the 6273's detail row reaches it through BoundaryDialogLayout.
constexpr DialogLayout kBoundaryLayout{
    .id = DialogId::None,
    .title = "Big/Little Endian - Local Miscellaneous Control - Serial EEPROM Write Protected Address Boundary Registers",
    .fields = kBoundaryFields,
    .valueBits = kBoundaryValueBits,
    .nonHexMessage = "Invalid Serial Eeprom Write\nProtected Address Boundary",
};

}  // namespace

// Returns a pointer into the static kMembers array, so it stays valid as long as any view that
// holds it; nullptr when no row matches.
const EepromMember* EepromMemberFor(ChipType chip) {
    const auto found = std::find_if(kMembers.begin(), kMembers.end(), [chip](const EepromMember& m) { return m.chip == chip; });
    return found == kMembers.end() ? nullptr : &*found;
}

// Returns the constexpr object by reference, giving the detail lambda a stable address.
const DialogLayout& BoundaryDialogLayout() { return kBoundaryLayout; }
