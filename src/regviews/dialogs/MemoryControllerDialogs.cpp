// Detail dialogs of the Q620 memory controller. The bus region descriptor
// and timing dialogs serve every chip-select register of their kind; the
// view titles them after the register.

#include <array>

#include "regviews/dialogs/DialogTables.h"

namespace dialogs {
namespace {

constexpr FieldKind C = FieldKind::Check;
constexpr FieldKind H = FieldKind::Hex;
constexpr FieldKind R = FieldKind::Radio;

// A 32-bit bus is written as 10 and read as 10 or 11.
constexpr std::array<Choice, 3> kBusWidth{{{"8 bit", 0}, {"16 bit", 1}, {"32 bit", 2, 3}}};
// The prefetch count owns bits 18:17 only: bit 19 is "Ready/Recover Enable"
// and bit 20 stays as it came, so a count never spills into either.
constexpr std::array<BitField, 14> kBusRegionDescriptorFields{{
    {"Bus Width", R, 0, 2, kBusWidth},
    {"Byte Ordering", C, 2},
    {"Big Endian Byte Lane Mode", C, 3},
    {"Q620 CPU Byte Ordering", C, 4},
    {"Burst Enable", C, 8},
    {"Ready Input Enable", C, 9},
    {"BTERM# Input enabled", C, 10},
    {"Memory Write Protect", C, 11},
    {"Parity Checking", C, 12},
    {"Parity Select", C, 13},
    {"Timeout Enable", C, 14},
    {"Read Prefetch Count Enable", C, 16},
    {"Prefetch Count", H, 17, 2},
    {"Ready/Recover Enable", C, 19},
}};

struct TimingLabels {
    std::string_view address, data, delay, hold, recover;
};
constexpr std::array<BitField, 5> Timing(const TimingLabels& l) {
    return {{
        {l.address, H, 0, 4},
        {l.data, H, 4, 4},
        {l.delay, H, 8, 3},
        {l.hold, H, 11, 3},
        {l.recover, H, 16, 3},
    }};
}
constexpr auto kWriteTimingFields = Timing({"WAD", "WDD", "WDLY", "WHLD", "WRCV"});
constexpr auto kReadTimingFields = Timing({"RAD", "RDD", "RDLYA", "RDLYD", "RRCV"});

constexpr std::array<Choice, 2> kDramType{{{"EDO", 0}, {"SDRAM", 1}}};
constexpr std::array<BitField, 7> kDramControlFields{{
    {"DRAM Type", R, 0, 1, kDramType},
    {"Bank Size", H, 1, 3},
    {"Number of Columns", H, 6, 3},
    {"Page Mode Enable", C, 9},
    {"Self-Refresh Level", H, 10, 2},
    {.label = "Refresh Interval", .kind = H, .lsb = 12, .width = 11, .digits = 3},
    {"Refresh Enable", C, 23},
}};

constexpr std::array<BitField, 4> kDramInitializationFields{{
    {.label = "SDRAM Initialization Word", .kind = H, .lsb = 0, .width = 14, .digits = 4},
    {"Reload SDRAM Initialization Word", C, 14},
    {"SDRAM initialization Order", C, 15},
    {"SDRAM Initialization Complete", FieldKind::InvertedCheck, 16},
}};

constexpr uint8_t kTimingBits = 2;
constexpr std::array<BitField, 10> kDramTimingFields{{
    {"R2R", H, 0, kTimingBits},  {"R2C", H, 2, kTimingBits},   {"C2C", H, 4, kTimingBits},  {"RCW", H, 6, kTimingBits},
    {"WCW", H, 8, kTimingBits},  {"PRCG", H, 10, kTimingBits}, {"RRCV", H, 12, kTimingBits}, {"A2C", H, 16, kTimingBits},
    {"W2W", H, 18, kTimingBits}, {"TWR", H, 20, kTimingBits},
}};

}  // namespace

const DialogLayout kBusRegionDescriptor{DialogId::BusRegionDescriptor, "Bus Region Descriptor", kBusRegionDescriptorFields};
const DialogLayout kWriteTiming{DialogId::WriteTiming, "Write Timing", kWriteTimingFields};
const DialogLayout kReadTiming{DialogId::ReadTiming, "Read Timing", kReadTimingFields};
const DialogLayout kDramControl{DialogId::DramControl, "DRAM Control", kDramControlFields};
const DialogLayout kDramInitialization{DialogId::DramInitialization, "DRAM Initialization", kDramInitializationFields};
const DialogLayout kDramTiming{DialogId::DramTiming, "DRAM Timing", kDramTimingFields};

}  // namespace dialogs
