/*
 * Checks how LinkRouter divides the bytes read from the serial link among the terminal pane, a
 * queue of replies and the xmodem answer. Each test feeds raw reads through Deliver and may pick a
 * mode first: with no mode set everything is shown, LinkReply collects replies, and LinkXmodem
 * watches for control bytes. It then inspects what the RecordingSink pane was given and what
 * TakeReply or TakeXmodemAnswer hand out. In reply mode a reply runs from an SOH byte to a CR and
 * is queued whole, the bytes around it go to the pane, and the reply event is set while a reply
 * waits. The cases cover split reads, order, discarding, restarts, the length limit, NUL bytes and
 * xmodem control bytes.
 */
#include "serial/LinkRouter.h"

#include <gtest/gtest.h>

#include "RecordingSink.h"

namespace {

using namespace std::chrono_literals;

// Each test gets a fresh router whose pane is the recording sink, attached in the constructor so
// every Deliver has somewhere to show text.
class LinkRouterTest : public ::testing::Test {
protected:
    LinkRouterTest() { router.SetTerminalView(&terminal); }
    // Polls the reply event with a zero wait: true only if it is set at the moment of the call, so
    // a failing case never blocks the test.
    bool ReplyReady() { return router.ReplyEvent().WaitFor(0ms); }

    LinkRouter router;
    RecordingSink terminal;
};

TEST_F(LinkRouterTest, TerminalModeShowsEverything) {
    // With no mode set, even an SOH-to-CR frame is plain text for the pane and nothing is queued.
    router.Deliver("IOP> \x01" "12\r");
    EXPECT_EQ(terminal.Text(), "IOP> \x01" "12\r");
    EXPECT_FALSE(ReplyReady());
}

TEST_F(LinkRouterTest, AReplySplitAcrossReadsIsCollectedWhole) {
    router.SetMode(LinkReply);
    // The reply starts at the SOH and "banner" before it goes to the pane; nothing is ready until
    // the CR arrives two reads later.
    router.Deliver("banner\x01");
    EXPECT_FALSE(ReplyReady());
    router.Deliver("12");
    EXPECT_FALSE(ReplyReady());
    router.Deliver("34\rtail");
    EXPECT_TRUE(ReplyReady());
    EXPECT_EQ(router.TakeReply(), "\x01" "1234\r");
    // Bytes after the CR go back to the pane, so the pane sees "banner" and "tail" joined.
    EXPECT_EQ(terminal.Text(), "bannertail");
}

TEST_F(LinkRouterTest, RepliesAreEchoedWhenProtocolMessagesAreShown) {
    // With protocol messages shown the pane also receives the reply bytes, yet the reply is still
    // queued.
    router.SetShowProtocolMsgs(true);
    router.SetMode(LinkReply);
    router.Deliver("a\x01" "5\rb");
    EXPECT_EQ(terminal.Text(), "a\x01" "5\rb");
    EXPECT_EQ(router.TakeReply(), "\x01" "5\r");
}

TEST_F(LinkRouterTest, RepliesAreTakenOneByOneInTheOrderTheyCame) {
    router.SetMode(LinkReply);
    // Two replies in one read are queued separately, in arrival order.
    router.Deliver("\x01" "1\r\x01" "2\r");
    EXPECT_EQ(router.TakeReply(), "\x01" "1\r");
    // The event stays set while a reply remains queued.
    EXPECT_TRUE(ReplyReady());
    EXPECT_EQ(router.TakeReply(), "\x01" "2\r");
    EXPECT_FALSE(ReplyReady());
    // An empty queue yields an empty string instead of blocking.
    EXPECT_EQ(router.TakeReply(), "");
}

// The reader sets the event after it lets go of the queue, so a caller may
// take the reply before the event is set; finding the queue empty must
// clear that late setting, or the next wait would return at once forever.
TEST_F(LinkRouterTest, FindingNoReplyClearsAnEventSetLate) {
    router.SetMode(LinkReply);
    router.Deliver("\x01" "1\r");
    EXPECT_EQ(router.TakeReply(), "\x01" "1\r");
    router.ReplyEvent().Set();  // the reader's late setting
    EXPECT_EQ(router.TakeReply(), "");
    EXPECT_FALSE(ReplyReady());
}

TEST_F(LinkRouterTest, DiscardingForgetsQueuedRepliesAndHalfAReply) {
    router.SetMode(LinkReply);
    router.Deliver("\x01" "9\r\x01" "12");
    // Only the complete reply is counted, though the half reply is forgotten too, as the next read
    // shows.
    EXPECT_EQ(router.DiscardReplies(), 1u);
    EXPECT_FALSE(ReplyReady());
    router.Deliver("noise\x01" "34\r");
    EXPECT_EQ(router.TakeReply(), "\x01" "34\r");
    // "noise" reaching the pane proves the half reply was dropped; had it been kept, these bytes
    // would have joined it.
    EXPECT_EQ(terminal.Text(), "noise");
}

TEST_F(LinkRouterTest, ASohInsideAReplyStartsItOver) {
    router.SetMode(LinkReply);
    router.Deliver("\x01" "12");
    // The second SOH drops the pending "12" and starts anew; the SOH before a second SOH is
    // dropped the same way, leaving a reply of just SOH and CR.
    router.Deliver("\x01" "34\r\x01\x01\r");
    EXPECT_EQ(router.TakeReply(), "\x01" "34\r");
    EXPECT_EQ(router.TakeReply(), "\x01\r");
}

TEST_F(LinkRouterTest, AReplyWithoutEndIsDroppedOnceTooLong) {
    router.SetMode(LinkReply);
    // An SOH followed by kMaxReplyLength bytes with no CR is over the limit, so the partial reply
    // is abandoned.
    router.Deliver("\x01" + std::string(LinkRouter::kMaxReplyLength, '7'));
    router.Deliver("tail\r\x01" "5\r");
    EXPECT_EQ(router.TakeReply(), "\x01" "5\r");
    // Once the overlong reply is dropped the router is outside a reply again, so "tail" and its CR
    // go to the pane and the next SOH starts a fresh reply.
    EXPECT_EQ(terminal.Text(), "tail\r");
}

TEST_F(LinkRouterTest, AReplyLongerThanTheLimitIsNeverTakenHoweverItsReadsAreCut) {
    // SOH, kMaxReplyLength bytes and CR: two bytes longer than the longest frame that is accepted
    // below.
    const std::string tooLong = "\x01" + std::string(LinkRouter::kMaxReplyLength, '7') + "\r";
    // Cut after: the whole reply, all but its CR, the first hundred bytes.
    for (size_t cut : {tooLong.size(), tooLong.size() - 1, size_t{100}}) {
        // A fresh router for each cut, so what one cut leaves behind cannot affect the next.
        LinkRouter fresh;
        fresh.SetMode(LinkReply);
        fresh.Deliver(tooLong.substr(0, cut));
        // The rest of the overlong frame, then a valid reply; whatever the cut, only the valid
        // reply may be queued.
        fresh.Deliver(tooLong.substr(cut) + "\x01" "5\r");
        EXPECT_EQ(fresh.TakeReply(), "\x01" "5\r") << cut;
        // No second reply, such as the tail of the overlong frame, may have been queued.
        EXPECT_EQ(fresh.TakeReply(), "") << cut;
    }
    // Exactly kMaxReplyLength bytes counting the SOH and the CR: the longest frame still taken.
    const std::string longest = "\x01" + std::string(LinkRouter::kMaxReplyLength - 2, '7') + "\r";
    router.SetMode(LinkReply);
    router.Deliver(longest);
    EXPECT_EQ(router.TakeReply(), longest);
}

TEST_F(LinkRouterTest, NulBytesAreDroppedAndWhatFollowsThemIsKept) {
    // The NUL is removed from the text for the pane and the bytes after it are still shown.
    router.Deliver(std::string_view("ab\0cd", 5));
    router.SetMode(LinkReply);
    // Inside a reply the NUL is removed too, and the reply goes on to its CR.
    router.Deliver(std::string_view("\x01" "1\0" "2\r", 5));
    EXPECT_EQ(terminal.Text(), "abcd");
    EXPECT_EQ(router.TakeReply(), "\x01" "12\r");
}

TEST_F(LinkRouterTest, XmodemControlBytes) {
    router.SetMode(LinkXmodem);
    // ACK and NAK in one read: a single control byte is kept and the xmodem event is set.
    router.Deliver("\x06\x15");
    EXPECT_TRUE(router.XmodemEvent().WaitFor(0ms));
    EXPECT_EQ(router.TakeXmodemAnswer().control, xmodem::kNak);  // NAK wins over ACK
    // Taking the answer clears it, so a second take gives control 0.
    EXPECT_EQ(router.TakeXmodemAnswer().control, 0);

    // Cleared so the next WaitFor can only succeed on a fresh setting.
    router.XmodemEvent().Reset();
    router.Deliver("\x18");
    router.Deliver("C");  // no control byte: the CAN not yet taken stays
    EXPECT_TRUE(router.XmodemEvent().WaitFor(0ms));
    // A lone CAN is reported both as the control byte and in the CAN count.
    const XmodemAnswer lone = router.TakeXmodemAnswer();
    EXPECT_EQ(lone.control, xmodem::kCan);
    EXPECT_EQ(lone.cans, 1u);
    // In xmodem mode none of these bytes, not even the "C", reach the pane.
    EXPECT_EQ(terminal.Text(), "");
}

TEST_F(LinkRouterTest, EveryCanIsCountedUntilTaken) {
    router.SetMode(LinkXmodem);
    router.Deliver("\x18\x18");  // a receiver that cancels in one write
    // Both CANs of a single read are counted.
    EXPECT_EQ(router.TakeXmodemAnswer().cans, 2u);
    router.Deliver("\x18");
    router.Deliver("\x06\x18");  // ACK wins the read, the CAN still counts
    const XmodemAnswer answer = router.TakeXmodemAnswer();
    EXPECT_EQ(answer.control, xmodem::kAck);
    // CANs from separate reads add up until taken: one from the first read plus one from the
    // second.
    EXPECT_EQ(answer.cans, 2u);
    // Taking the answer resets the count.
    EXPECT_EQ(router.TakeXmodemAnswer().cans, 0u);
}

TEST_F(LinkRouterTest, ADetachedPaneReceivesNothing) {
    // A null pane detaches the view, and delivered text then goes nowhere.
    router.SetTerminalView(nullptr);
    router.Deliver("lost");
    EXPECT_EQ(terminal.Text(), "");
}

}  // namespace
