/*
 * Picks a DMA channel's status caption from its command/status value: the bits at kDmaDoneBit and
 * kDmaEnableBit select one of four texts, and channels 0 and 1 each get their own text set.
 */
#include "regviews/hooks/DmaStatus.h"

#include <array>
#include <string_view>

namespace hooks {
namespace {

// By done and enable: complete, disabled, in progress, paused.
struct StatusTexts {
    std::string_view complete, disabled, inProgress, paused;
};
// Channel 0's first two texts carry a space before the line break; channel 1's do not.
constexpr StatusTexts kChannel0{"Transfer \n  Complete / Ready", "Channel \n  Disabled", "Transfer\n  in Progress", "Channel\n  Paused"};
constexpr StatusTexts kChannel1{"Transfer\n  Complete / Ready", "Channel\n  Disabled", "Transfer\n  in Progress", "Channel\n  Paused"};

std::string StatusText(const StatusTexts& texts, uint32_t commandStatus) {
    const bool done = (commandStatus >> kDmaDoneBit) & 1u;
    const bool enabled = (commandStatus >> kDmaEnableBit) & 1u;
    if (done) return std::string(enabled ? texts.complete : texts.disabled);
    return std::string(enabled ? texts.inProgress : texts.paused);
}

}  // namespace

std::string Channel0StatusText(uint32_t commandStatus) { return StatusText(kChannel0, commandStatus); }
std::string Channel1StatusText(uint32_t commandStatus) { return StatusText(kChannel1, commandStatus); }

}  // namespace hooks
