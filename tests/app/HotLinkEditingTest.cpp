/*
 * Checks the hot-link editing helpers: finding the first entry whose text is too long to store,
 * the directory a browse starts in, and the wording of the too-long and can't-run messages.
 */
#include <gtest/gtest.h>

#include "app/HotLinkEditing.h"

namespace {

TEST(HotLinkEditing, TheFirstTextTooLongIsNamed) {
    HotLinkTable table = DefaultHotLinks();
    EXPECT_EQ(FirstUnstorableEntry(table), std::nullopt);
    table[8].commandLine.assign(256, 'x');
    table[9].title.assign(300, 'y');
    // Index 8 is reported even though index 9 is also too long, and its message counts from 1, so
    // it names "item 9".
    EXPECT_EQ(FirstUnstorableEntry(table), 8u);
    EXPECT_NE(TooLongText(8).find("item 9"), std::string::npos);
}

TEST(HotLinkEditing, BrowseStartsInTheDirectoryOfTheText) {
    EXPECT_EQ(BrowseDirectory("/opt/qiv/bin/tool --flag"), "/opt/qiv/bin");
    EXPECT_EQ(BrowseDirectory("/tool"), "/");
    // A command with no slash gives an empty directory.
    EXPECT_EQ(BrowseDirectory("tool"), "");
}

TEST(HotLinkEditing, CantRunNamesTitleAndCommandLine) {
    EXPECT_EQ(CantRunText({"Scope", "/no/such/scope -x", true}), "Can't run Scope (/no/such/scope -x)");
}

}  // namespace
