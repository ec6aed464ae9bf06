#pragma once
// A chip's register groups as data: each register view is one
// RegisterGroup, its fields are RegisterRows, and the bits a view decodes
// beside a field are BitControls. One generic model and one generic widget
// read these tables; adding a view is adding a group.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "access/ChipTypes.h"
#include "regviews/BitFields.h"

class RegisterCopy;

// Where a group's registers live and which access operations move them.
enum class RegisterSpace : uint8_t {
    Local,      // RegisterReadAll / RegisterRead / RegisterWrite by byte offset
    PciConfig,  // PciConfigReadAll / PciConfigRead / PciConfigWrite by byte offset
    Cpu,        // CpuRegisterRead / CpuRegisterWrite by index
};

enum class LoadCall : uint8_t { RegisterReadAll, PciConfigReadAll, PciConfigRead, CpuRegisterRead };

// One call of a group's load plan. `count` is the byte count of a
// RegisterReadAll and the number of indices read from `offset` on for
// CpuRegisterRead; a PciConfigRead reads the dword at `offset`.
struct LoadStep {
    LoadCall call;
    uint32_t offset = 0;
    uint32_t count = 0;
};

// The bits of a dword a field shows.
struct Part {
    uint8_t shift = 0;
    uint8_t bits = 32;
    constexpr uint32_t Mask() const { return FieldMask(shift, bits); }
    constexpr uint32_t Of(uint32_t dword) const { return (dword & Mask()) >> shift; }
    constexpr uint32_t Into(uint32_t dword, uint32_t value) const {
        return (dword & ~Mask()) | ((value << shift) & Mask());
    }
    constexpr bool Whole() const { return shift == 0 && bits == 32; }
};
constexpr Part kByte0{0, 8}, kByte1{8, 8}, kByte2{16, 8}, kByte3{24, 8};
constexpr Part kLowHalf{0, 16}, kHighHalf{16, 16}, kUpper24{8, 24};

// How a range register's size is computed (bits cleared before the two's
// complement): a memory or I/O range, an expansion-ROM range, a
// direct-master range.
enum class SizeRule : uint8_t { Range, RomRange, DirectMasterRange };

enum class ControlKind : uint8_t {
    Check,     // a check box over one bit
    Radio,     // a code over `width` bits, one radio button per choice
    Combo,     // a code over `width` bits, one combo-box entry per choice
    Digits,    // the bits as hexadecimal digits, shown only
    SizeText,  // the range register's size in grouped decimal, shown only
    Text,      // a text the row's value is described by (`describe`), shown only
    Button,    // a push button that sets bit `lsb` of the register and writes it at once
};

struct BitControl {
    std::string_view label;
    ControlKind kind;
    uint8_t lsb = 0;
    uint8_t width = 1;
    std::span<const Choice> choices = {};
    uint8_t digits = 1;
    SizeRule size = SizeRule::Range;
    int8_t enabledWhileClear = -1;  // enabled only while this bit of the register is 0
    bool indicator = false;         // shows the bits; a click gives the control back its state
    bool onWhileZero = false;       // a check box that is on while its bits are all 0
    std::string (*describe)(uint32_t value) = nullptr;  // Text: the row's value in words
    int8_t alsoClears = -1;         // Button: a bit the press clears besides setting `lsb`
    bool writesSectionFirst = false;  // Button: the other registers of the row's section are written back first
};

constexpr uint32_t kSerialLabelByGroup = 0xFFFFFFFE;  // the group's serial rule gives the label
constexpr uint32_t kSameLabelInSerial = 0xFFFFFFFF;   // the label never changes

struct RegisterRow {
    std::string_view label;
    uint32_t offset;  // dword passed to the access operations (index for CPU registers)
    Part part = {};
    uint8_t digits = 8;
    bool readOnly = false;
    DialogId dialog = DialogId::None;
    std::span<const BitControl> controls = {};
    uint32_t serialLabel = kSerialLabelByGroup;
    bool ioRange = false;           // an I/O range (bit 0 set) never keeps bit 1
    uint32_t commitMask = 0;        // bits a commit replaces when not the part's
    uint32_t lockedOutsideSerial = 0;  // entry bits that must not change outside serial mode
    std::string_view section = {};  // group box the row stands in
    // A shown-only value the view computes instead of reading `offset`,
    // which then only labels it.
    uint32_t (*derive)(const RegisterCopy& copy) = nullptr;
    uint8_t maxChars = 0;  // entry limit, 0 for `digits`
    // Status bits of the dword that writing 1 clears: every write of the
    // dword inverts them, so a bit written as shown leaves the chip alone
    // and a bit the user turned from 1 to 0 clears it.
    uint32_t clearedByOne = 0;
    // Status bits that writing 1 clears but that the row writes as shown: a
    // bit the entry changed goes out as entered, a bit left as loaded as 0,
    // so that no write, changed or not, clears a status the user did not touch.
    uint32_t clearedByOneAsShown = 0;
    // The detail dialog's title when the row names it; "%s" takes the offset label.
    std::string_view dialogTitle = {};
    bool noField = false;  // the value is decoded by the row's controls, not shown as a number
    // Bits that command the chip once (a DMA start): a loaded value with one
    // of them set counts as a change, and a write back ends by writing the
    // register with them cleared, changed or not.
    uint32_t commandBits = 0;

    // The byte offset the label shows: the part's first byte.
    constexpr uint32_t ShownOffset() const { return offset + part.shift / 8u; }
};

enum class EditProtocol : uint8_t { WriteThrough, Deferred };

// When a view shows serial-mode labels.
enum class LabelRule : uint8_t {
    Fixed,               // never
    SerialInSerialMode,  // while m_mode is ModeSerial
    PciWithPciAccess,    // PCI labels only while m_pAccess is the PCI access object
    PciInPciMode,        // PCI labels only while m_mode is ModePci
};

// The texts a view shows when something fails; empty for none.
struct ViewMessages {
    std::string_view commitFailed = {};     // a field's write; "%08X" takes the offset
    std::string_view partWriteFailed = {};  // a part field's or a merged dialog value's write
    std::string_view okReadFailed = "Register Read Error!";
    std::string_view okWriteFailed = {};
    std::string_view applyFailed = {};
    std::string_view refreshFailed = {};
    std::string_view closeWriteFailed = "Error: Unable to write to QIV chip registers!";
    std::string_view registerWriteFailed = {};  // each failed write of a write back
    std::string_view dialogWriteFailed = {};    // a merged detail dialog's write; `partWriteFailed` when empty
    // A Start button's failed write back; "%u" takes the channel (the section's last digit).
    std::string_view sectionWriteFailed = {};
};

// A question asked once before a write back writes its first register;
// No ends the write back without writing.
struct WriteWarning {
    std::string_view text = {};
};

struct RegisterGroup {
    int viewNumber;
    ChipType chip;  // the 6271's messaging-queue view serves the 6273 too
    std::string_view caption;
    EditProtocol protocol;
    RegisterSpace space;
    std::span<const LoadStep> loads;
    std::span<const RegisterRow> rows;
    LabelRule labelRule = LabelRule::Fixed;
    uint32_t serialDelta = 0;  // serial label = shown offset + delta, for rows that leave it to the group
    ViewMessages messages = {};
    bool hasRefresh = true;
    bool askOnClose = true;  // deferred: Cancel asks whether to write changed registers
    WriteWarning writeWarning = {};
};

// Every register view, in view-number order.
std::span<const RegisterGroup* const> RegisterGroups();
const RegisterGroup* FindRegisterGroup(int viewNumber);
