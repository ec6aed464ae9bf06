/*
 * Tests of the console's line planner: PrepareLine tidies a typed line, PlanLine splits it at ';'
 * into commands of tokens and works out each command's repeat flag and count, and ParseCount reads
 * a repeat count. The cases fix exact outputs, so a change to splitting or repeat rules shows up
 * here first.
 */
#include "console/CommandPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tokens = std::vector<std::string>;

TEST(CommandPlan, PreparesTheLineBeforeSplitting) {
    // The line is lower-cased and trimmed, and the spaces around the '+' are removed.
    EXPECT_EQ(PrepareLine("   DB S0 + 10  "), "db s0+10");
    // Only the first '+' is joined.
    EXPECT_EQ(PrepareLine("db s0 + 1 + 2"), "db s0+1 + 2");
    EXPECT_EQ(PrepareLine("\t \n"), "");
}

TEST(CommandPlan, SplitsCommandsAndTokens) {
    // Empty commands between semicolons produce no plan at all.
    const auto plans = PlanLine("db 0;;dw 0;");
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0].tokens, (Tokens{"db", "0"}));
    EXPECT_EQ(plans[1].tokens, (Tokens{"dw", "0"}));

    // Commas separate tokens like spaces do, and the empty tokens between them vanish.
    EXPECT_EQ(PlanLine("db 100,,+, 20")[0].tokens, (Tokens{"db", "100", "+", "20"}));
    // Brackets stay attached to their tokens; they are not split off.
    EXPECT_EQ(PlanLine("[db 0]")[0].tokens, (Tokens{"[db", "0]"}));
    EXPECT_TRUE(PlanLine("  ;  ; ").empty());
    // Tokens beyond the tenth are ignored.
    EXPECT_EQ(PlanLine("a 1 2 3 4 5 6 7 8 9 10")[0].tokens.size(), 10u);
    // The kept tokens are "a" and 1 to 9, so the tenth and last one is "9".
    EXPECT_EQ(PlanLine("a 1 2 3 4 5 6 7 8 9 10")[0].tokens.back(), "9");
}

// One planned command and what it should come out as: its tokens with the repeat words removed,
// and a count of kNoCount when none is given.
struct RepeatCase {
    const char* line;
    size_t command;  // which command of the line
    Tokens tokens;
    bool repeat;
    int count;
};

// Lets gtest print a case as its quoted line.
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class RepeatForms : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatForms, DecideRepeatCountAndArguments) {
    const RepeatCase& c = GetParam();
    const auto plans = PlanLine(c.line);
    ASSERT_GT(plans.size(), c.command);
    const CommandPlan& plan = plans[c.command];
    EXPECT_EQ(plan.tokens, c.tokens);
    EXPECT_EQ(plan.repeat, c.repeat);
    EXPECT_EQ(plan.count, c.count);
}

// A trailing "r" or "r N" on a command, or a separate "r" command after it, sets repeat on the
// command before. A later form overrides an earlier count, and a count that is not a number ("x")
// parses as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatForms,
    ::testing::Values(RepeatCase{"db 0", 0, {"db", "0"}, false, kNoCount},
                      RepeatCase{"db 0 r 3", 0, {"db", "0"}, true, 3},
                      RepeatCase{"db 0 r", 0, {"db", "0"}, true, kNoCount},
                      RepeatCase{"db r", 0, {"db"}, true, kNoCount},
                      RepeatCase{"db 0 r 10", 0, {"db", "0"}, true, 10},  // decimal
                      // An "r" that is neither last nor second to last: no count.
                      RepeatCase{"db r 0 l 4", 0, {"db", "r", "0", "l"}, true, kNoCount},
                      RepeatCase{"db 0; r 3", 0, {"db", "0"}, true, 3},
                      RepeatCase{"db 0; r", 0, {"db", "0"}, true, kNoCount},
                      RepeatCase{"db 0; r 3 4", 0, {"db", "0"}, true, kNoCount},
                      // The following form decides the count.
                      RepeatCase{"db 0 r 5; r 2", 0, {"db", "0"}, true, 2},
                      RepeatCase{"c1; c2; r 2", 0, {"c1"}, false, kNoCount},
                      RepeatCase{"c1; c2; r 2", 1, {"c2"}, true, 2},
                      RepeatCase{"db 0 r -3", 0, {"db", "0"}, true, -3},
                      RepeatCase{"db 0 r x", 0, {"db", "0"}, true, 0},
                      // help: a second-place "r" is the topic, a third-place one repeats.
                      RepeatCase{"help r", 0, {"help", "r"}, false, kNoCount},
                      RepeatCase{"help r r", 0, {"help", "r"}, true, kNoCount},
                      RepeatCase{"help db r", 0, {"help", "db"}, true, kNoCount},
                      RepeatCase{"help db r 4", 0, {"help", "db"}, true, 4}));

TEST(CommandPlan, RepeatCommandsRunNothingThemselves) {
    // The leading "r" has no command before it, so it sets repeat on nothing and has no arguments.
    const auto plans = PlanLine("r; db 0; r 3");
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_TRUE(plans[0].isRepeatCommand);
    EXPECT_FALSE(plans[0].hasRepeatArguments);
    EXPECT_FALSE(plans[0].repeat);
    EXPECT_TRUE(plans[2].isRepeatCommand);
    EXPECT_TRUE(plans[2].hasRepeatArguments);
}

TEST(CommandPlan, CountsReadLeadingDecimalDigits) {
    EXPECT_EQ(ParseCount("10"), 10);
    // A leading sign is accepted and reading stops at the first non-digit, so "ff" gives 0.
    EXPECT_EQ(ParseCount("+7x"), 7);
    EXPECT_EQ(ParseCount("-2"), -2);
    EXPECT_EQ(ParseCount("ff"), 0);
    // A value too large for int is clamped to 2147483647.
    EXPECT_EQ(ParseCount("99999999999"), 2147483647);
}
