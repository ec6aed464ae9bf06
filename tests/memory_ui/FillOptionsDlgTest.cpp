// "Memory Fill Options": its fields as they start, and "Fill  Memory"
// keeping it open until the fields are right.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>

#include "access/ParseHex.h"
#include "memory/ui/FillOptionsDlg.h"
#include "regviews_ui/WidgetEvents.h"
#include "support/ScriptedPrompter.h"

namespace {

// The dialog opens on Random with every numeric field "0". The size field takes at most 8
// characters, enough for a 32-bit hex value.
TEST(FillOptionsDlg, StartsWithRandomValuesAndZeroes) {
    ScriptedPrompter prompter;
    CFillOptionsDlg dialog(nullptr, prompter);
    EXPECT_EQ(dialog.windowTitle(), "Memory Fill Options");
    EXPECT_TRUE(dialog.ModeButton(FillMode::Random)->isChecked());
    EXPECT_EQ(dialog.ModeButton(FillMode::Sequential)->text(), "Fill with sequential values");
    EXPECT_EQ(dialog.ModeButton(FillMode::Pattern)->text(), "Fill with Pattern");
    for (QLineEdit* field : {dialog.StartField(), dialog.IncrementField(), dialog.SizeField(), dialog.PatternField()})
        EXPECT_EQ(field->text(), "0");
    EXPECT_EQ(dialog.SizeField()->maxLength(), 8);
}

// Accepting with a size that is not hex shows the message, keeps the dialog open and leaves
// Options empty. Once the fields are fixed, accept stores them, and "AA 55" becomes two pattern
// values split at the space.
TEST(FillOptionsDlg, FillMemoryChecksTheFieldsFirst) {
    ScriptedPrompter prompter;
    CFillOptionsDlg dialog(nullptr, prompter);
    dialog.show();
    dialog.ModeButton(FillMode::Pattern)->click();
    TypeInto(dialog.SizeField(), "1x");
    dialog.accept();
    EXPECT_EQ(prompter.Shown(), std::vector<std::string>{std::string(kNonHexMessage)});
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    EXPECT_FALSE(dialog.Options());

    TypeInto(dialog.SizeField(), "8");
    TypeInto(dialog.PatternField(), "AA 55");
    dialog.accept();
    ASSERT_TRUE(dialog.Options());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Options()->mode, FillMode::Pattern);
    EXPECT_EQ(dialog.Options()->size, 8u);
    EXPECT_EQ(dialog.Options()->pattern, (std::vector<uint32_t>{0xAA, 0x55}));
}

}  // namespace
