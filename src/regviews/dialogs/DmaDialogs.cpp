// Detail dialogs of the DMA views: the 6271/6273 channel mode, descriptor
// pointer and threshold dialogs, and the Q620 mode and threshold dialogs.

#include <array>

#include "regviews/dialogs/DialogTables.h"

namespace dialogs {
namespace {

// One-letter kinds for the positional rows; the designated rows use the same constants.
constexpr FieldKind C = FieldKind::Check;
constexpr FieldKind H = FieldKind::Hex;
constexpr FieldKind R = FieldKind::Radio;

// Failure text for the channel mode and descriptor pointer dialogs; the thresholds dialog passes
// its own wording.
constexpr std::string_view kWritingRegisterFailed = "Writing Register FAILED";

// 6271 and 6273 channel mode: a 32-bit bus is written as 11 and read as 10 or 11.
constexpr uint32_t k32BitBus = 3;
// Extra read value for a 32-bit bus: reading 2 or 3 selects the 32-bit choice, while choosing it
// writes 3.
constexpr uint32_t k32BitBusAlso = 2;
constexpr std::array<Choice, 3> kLocalBusWidth{{{"8 bits", 0}, {"16 bits", 1}, {"32 bits", k32BitBus, k32BitBusAlso}}};
// Bits 0 to 17, shared by both chips; the 6273 table appends bit 18.
constexpr std::array<BitField, 14> kBridgeChannelModeFields{{
    {"Local Bus Width", R, 0, 2, kLocalBusWidth},
    {"Internal Wait States:", H, 2, 4},
    {"Enable Ready Input", C, 6},
    {"Enable BTERM# input", C, 7},
    {"Enable Bursting", C, 8},
    {"Enable chaining mode", C, 9},
    {"Enable interrupt when done", C, 10},
    {"Hold local address constant", C, 11},
    {"Operate DMA controller in Demand mode", C, 12},
    {"Perform Write and Invalidate cycles to PCI bus", C, 13},
    {"Enable EOT input pin", C, 14},
    {"DMA Stop Data Transfer Mode", C, 15},
    {"Clear byte count when DMA transfer completed", C, 16},
    {"Route DMA channel interrupt to PCI interrupt", C, 17},
}};
// Value 1 lets the descriptor load the dual address value; value 0 keeps the register's own
// contents.
constexpr std::array<Choice, 2> kDacChainLoad{{{"Enable the descriptor to load the Dual Addr. value", 1}, {"Use contents of the register", 0}}};
constexpr std::array<BitField, 1> kDacChainLoadField{{{"DAC Chain Load:", R, 18, 1, kDacChainLoad}}};
constexpr auto k6273ChannelModeFields = Join(kBridgeChannelModeFields, kDacChainLoadField);

// Bits 0 and 3 are one-bit radios whose choices list value 1 first: PCI space, and local to PCI.
constexpr std::array<Choice, 2> kDescriptorSpace{{{"PCI Space", 1}, {"Local Space", 0}}};
constexpr std::array<Choice, 2> kDirection{{{"Local to PCI", 1}, {"PCI to Local", 0}}};
constexpr uint8_t kDescriptorAddressLsb = 4;
// With the shift of 4, an entry of 0x00ABCDE0 stores 0x00ABCDE in bits 31:4 and reads back as
// 0x00ABCDE0. A typed low digit, such as the 7 in 0x00ABCDE7, is lost.
constexpr std::array<BitField, 5> kDescriptorPointerFields{{
    {"Address Space of Descriptor Location", R, 0, 1, kDescriptorSpace},
    {"End of Chain Descriptor", C, 1},
    {"Interrupt Enabled After Terminal Count", C, 2},
    {"Direction of Transfer", R, 3, 1, kDirection},
    // Eight digits of the address with bits 3:0 clear; an entry's low digit is dropped.
    {.label = "Next Descriptor Address", .kind = H, .lsb = kDescriptorAddressLsb, .width = 32 - kDescriptorAddressLsb,
     .digits = 8, .maxChars = 8, .entryShift = kDescriptorAddressLsb},
}};

// Four one-digit thresholds per channel, in this order from bit 0 up.
constexpr uint8_t kThresholdBits = 4;
// Builds one channel's four 4-bit thresholds at lsb, lsb + 4, lsb + 8 and lsb + 12 under the given
// group. For example, channel 1 at lsb 16 takes bits 16 to 31.
constexpr std::array<BitField, 4> Thresholds(uint8_t lsb, std::string_view group) {
    return {{
        {.label = "PCI to Local Almost Full", .kind = H, .lsb = lsb, .width = kThresholdBits, .group = group},
        {.label = "Local to PCI Almost Empty", .kind = H, .lsb = static_cast<uint8_t>(lsb + 4), .width = kThresholdBits, .group = group},
        {.label = "Local to PCI Almost Full", .kind = H, .lsb = static_cast<uint8_t>(lsb + 8), .width = kThresholdBits, .group = group},
        {.label = "PCI to Local Almost Empty", .kind = H, .lsb = static_cast<uint8_t>(lsb + 12), .width = kThresholdBits, .group = group},
    }};
}
constexpr uint8_t kChannel1Thresholds = 16;
// The bridge table shows both channels as 8 rows covering all 32 bits, with channel 0 in bits
// 15:0.
constexpr auto kBridgeThresholdFields = Join(Thresholds(0, "Channel 0"), Thresholds(kChannel1Thresholds, "Channel 1"));
// One channel's rows at bits 15:0 with an empty group, shared by the CH0 and CH1 layouts.
constexpr auto kQ620ThresholdFields = Thresholds(0, {});
constexpr uint8_t kQ620ThresholdValueBits = 16;  // bits 31:16 are written as 0

// Q620 channels 0 and 1: bits 8:0 stay in the view's field.
constexpr std::array<BitField, 12> kQ620ModeFields{{
    {"Scatter/Gather", C, 9},
    {"Done Interrupt Enable", C, 10},
    {"Local Addressing Mode", C, 11},
    {"Demand Mode", C, 12},
    {"Write and Invalidate Mode", C, 13},
    {"DMA EOT Enable", C, 14},
    {"DMA Stop Data Transfer Mode", C, 15},
    {"DMA Clear Count Mode", C, 16},
    {"PCI Dual Address Scatter/Gather", C, 17},
    {"Valid Mode Enable", C, 18},
    {"Valid Stop Control", C, 19},
    {"EOT0# End Link", C, 20},
}};

// Bits 6, 7 and 9 to 15; bit 8 and the bits below 6 have no row.
constexpr std::array<BitField, 9> kChannel2ModeFields{{
    {"Local Source Addressing Mode", C, 6},
    {"Local Destination Addressing Mode", C, 7},
    {"Flyby Direction", C, 9},
    {"Flyby Mode", C, 10},
    {"Destination Demand Mode", C, 11},
    {"Source Demand Mode", C, 12},
    {"Done Interrupt Enable", C, 13},
    {"DMA EOT Enable", C, 14},
    {"DMA Stop Data Transfer Mode", C, 15},
}};

}  // namespace

// Both channel mode layouts and the descriptor pointer turn the hex message off and set
// closesOnWriteFail, leaving the value width at its default.
const DialogLayout kChannelMode6271{.id = DialogId::ChannelMode6271, .title = "Channel Mode", .fields = kBridgeChannelModeFields,
                                    .hexMessage = false, .writeFailMessage = kWritingRegisterFailed, .closesOnWriteFail = true};
const DialogLayout kChannelMode6273{.id = DialogId::ChannelMode6273, .title = "Channel Mode", .fields = k6273ChannelModeFields,
                                    .hexMessage = false, .writeFailMessage = kWritingRegisterFailed, .closesOnWriteFail = true};
// Among this file's layouts, only the descriptor pointer sets writesInDeferredViews.
const DialogLayout kDescriptorPointer{.id = DialogId::DescriptorPointer, .title = "Descriptor Pointer", .fields = kDescriptorPointerFields,
                                      .hexMessage = false, .writeFailMessage = kWritingRegisterFailed, .closesOnWriteFail = true,
                                      .writesInDeferredViews = true};
// Keeps the default hex-message setting and carries its own failure text.
const DialogLayout kDmaChannelThresholds{.id = DialogId::DmaChannelThresholds, .title = "DMA Channel Thresholds",
                                         .fields = kBridgeThresholdFields, .writeFailMessage = "Writing to Register FAILED",
                                         .closesOnWriteFail = true};
// CH0 and CH1 share one field table and the 16-bit value width; they differ only in id and title.
const DialogLayout kCh0Threshold{.id = DialogId::Ch0Threshold, .title = "CH0 Threshold", .fields = kQ620ThresholdFields,
                                 .valueBits = kQ620ThresholdValueBits};
const DialogLayout kCh1Threshold{.id = DialogId::Ch1Threshold, .title = "CH1 Threshold", .fields = kQ620ThresholdFields,
                                 .valueBits = kQ620ThresholdValueBits};
// The Q620 mode and channel 2 dialogs pass only id, title and fields, so every other member keeps
// its default.
const DialogLayout kDmaModeQ620{DialogId::DmaModeQ620, "DMA Mode Register", kQ620ModeFields};
const DialogLayout kDmaChannel2Mode{DialogId::DmaChannel2Mode, "DMA Channel 2 Mode", kChannel2ModeFields};

}  // namespace dialogs
