// Which try a reply answers, when replies name no command.

#include "serial/OwedReplies.h"

#include <gtest/gtest.h>

namespace {

TEST(OwedReplies, AReplyAnswersTheOldestTryOfItsKindAndEndsEveryEarlierOne) {
    // Exchanges are numbered and tagged with the kind of reply they expect; one number may be sent
    // more than once, as retries.
    OwedReplies owed;
    owed.Sent(1, ReplyKind::Word);
    owed.Sent(2, ReplyKind::Identity);
    owed.Sent(3, ReplyKind::Word);
    // Owes holds only for a pending try with both that number and that kind.
    EXPECT_TRUE(owed.Owes(1, ReplyKind::Word));
    EXPECT_FALSE(owed.Owes(1, ReplyKind::Identity));

    // The identity reply can only be exchange 2's: exchange 1's reply came
    // before it or never will.
    EXPECT_EQ(owed.Answer(ReplyKind::Identity), 2u);
    // Answering exchange 2 also ended exchange 1, which was sent before it.
    EXPECT_FALSE(owed.Owes(2, ReplyKind::Word));
    EXPECT_TRUE(owed.Owes(3, ReplyKind::Word));
    EXPECT_EQ(owed.Answer(ReplyKind::Word), 3u);
    // Answering exchange 3 ended the last try, so nothing is owed.
    EXPECT_TRUE(owed.Empty());
    EXPECT_EQ(owed.Answer(ReplyKind::Word), 0u) << "nothing owed: a reply nobody asked for";
}

TEST(OwedReplies, AReplyOfTheWrongFormStillAnswersTheOldestTry) {
    OwedReplies owed;
    owed.Sent(4, ReplyKind::Word);
    owed.Sent(4, ReplyKind::Word);
    // No pending try expects an identity reply, so the oldest try of all is answered anyway and
    // only it is ended.
    EXPECT_EQ(owed.Answer(ReplyKind::Identity), 4u);
    EXPECT_TRUE(owed.Owes(4, ReplyKind::Word)) << "the second try may still be answered";
}

TEST(OwedReplies, KindsOfCommandsAndReplies) {
    EXPECT_EQ(KindOfCommand('@'), ReplyKind::Identity);
    EXPECT_EQ(KindOfCommand('i'), ReplyKind::Word);
    EXPECT_EQ(KindOfCommand('K'), ReplyKind::Word);
    // Both the framed report and a bare pair of numbers are taken as identity replies; the words
    // below, including an empty string and a bare SOH and CR, are Word replies.
    EXPECT_EQ(KindOfReply("\x01" "3000000 40000000 0 6273 480\r"), ReplyKind::Identity);
    EXPECT_EQ(KindOfReply("3000000 40000000"), ReplyKind::Identity);
    for (const char* word : {"\x01" "a2735e2d\r", " 12 ", "@", "", "\x01\r"})
        EXPECT_EQ(KindOfReply(word), ReplyKind::Word) << word;
}

}  // namespace
