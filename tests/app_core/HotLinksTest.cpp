/*
 * Checks the hot-link helpers that need no window: the default table, the menu items built from
 * enabled rows, the length limit the properties file imposes on the texts, and the shell-like
 * splitting of command lines.
 */
#include <gtest/gtest.h>

#include "app/HotLinks.h"

namespace {

TEST(HotLinks, DefaultsEnableSixAndLeaveFourBlank) {
    const HotLinkTable table = DefaultHotLinks();
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(table[i].enabled) << i;
    for (size_t i = 6; i < kHotLinkCount; ++i) EXPECT_EQ(table[i], (HotLink{" ", " ", false})) << i;
}

TEST(HotLinks, MenuHasOneSeparatorBeforeTheEnabledEntries) {
    // Value-initialised rows are all disabled, so only row 7 reaches the menu; once it is disabled
    // too, no lone separator is left behind.
    HotLinkTable table{};
    table[7] = {"Seven", "true", true};
    auto items = HotLinkMenuItems(table);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].separator);
    EXPECT_EQ(items[1].title, "Seven");
    EXPECT_EQ(items[1].commandId, 32806u);

    table[7].enabled = false;
    EXPECT_TRUE(HotLinkMenuItems(table).empty());
}

TEST(HotLinks, TextsLongerThanTheFileCanHoldAreNotStorable) {
    HotLinkTable table = DefaultHotLinks();
    // A 255-character title still fits, but one 256-character command line makes the whole table
    // unstorable.
    table[3].title.assign(255, 'x');
    EXPECT_TRUE(HotLinksStorable(table));
    table[3].commandLine.assign(256, 'y');
    EXPECT_FALSE(HotLinksStorable(table));
}

TEST(HotLinks, CommandLinesSplitLikeAShell) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Quotes and backslashes group characters into one word, '' gives an empty word, and an
    // unterminated quote yields no words at all rather than a partial split.
    const Case cases[] = {
        {"xterm", {"xterm"}},
        {"  ls   -l  /tmp ", {"ls", "-l", "/tmp"}},
        {"sh -c 'echo a b; read _'", {"sh", "-c", "echo a b; read _"}},
        {"\"/opt/my tools/run\" --x=\"a \\\"b\\\"\"", {"/opt/my tools/run", "--x=a \"b\""}},
        {"one\\ word", {"one word"}},
        {"empty '' arg", {"empty", "", "arg"}},
        {"   ", {}},
        {"unterminated 'quote", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

}  // namespace
