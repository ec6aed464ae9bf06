// The XModem sender's guards: nothing to send or no open port.

#include <gtest/gtest.h>

#include <vector>

#include "serial/XmodemSender.h"
#include "support/FastXmodemClock.h"
#include "support/NullQivApi.h"
#include "support/RecordingStatus.h"
#include "support/ScriptedPrompter.h"

namespace {

// The link is never opened, so Send must refuse before any output: no status message, no clock
// wait, no prompt, and the router is still in LinkTerminal mode afterwards.
TEST(XmodemSender, NothingToSendOrNoPortFailsAtOnce) {
    NullQivApi api;
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx(api, prompter, sleeper);
    CSerialChipAccess link(ctx);
    FastXmodemClock clock;
    XmodemSender sender(link, prompter, clock);
    RecordingStatus status;

    const std::vector<uint8_t> image(300, 0x11);
    EXPECT_FALSE(sender.Send(image, status)) << "the port is not open";
    // An empty image fails the same way.
    EXPECT_FALSE(sender.Send({}, status));
    EXPECT_TRUE(status.messages.empty());
    EXPECT_TRUE(clock.waits.empty());
    EXPECT_TRUE(prompter.Shown().empty());
    EXPECT_EQ(link.Router().Mode(), LinkTerminal);
}

}  // namespace
