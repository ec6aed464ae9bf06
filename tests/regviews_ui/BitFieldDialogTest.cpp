// The generic detail dialog: its controls follow the layout and its clicks
// and OK reach the bit-field model.

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "RegviewFixture.h"
#include "WidgetEvents.h"
#include "regviews/ui/BitFieldDialog.h"

namespace {

class DialogWidget : public RegviewFixture {
protected:
    DialogWidget() : RegviewFixture(Chip6273) {}
    // Builds the bit-field model from the dialog's layout and a starting value. The dialog works
    // on this same object, so fields.Value() shows what OK stored.
    BitFieldModel Model(DialogId id, uint32_t value) { return BitFieldModel(*FindDialogLayout(id), value, app->Context()); }
};

TEST_F(DialogWidget, AStatusBitCannotBeClickedOn) {
    BitFieldModel fields = Model(DialogId::LocalMiscControl, 0x00);
    CBitFieldDialog dialog(fields, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Local Miscellaneous Control Register");
    // Button index 2 is the status bit (Local Init Done, bit 2). A click leaves it unchecked.
    auto* done = qobject_cast<QCheckBox*>(dialog.Button(2));
    done->click();
    EXPECT_FALSE(done->isChecked());
    auto* io = qobject_cast<QCheckBox*>(dialog.Button(0));
    io->click();
    EXPECT_TRUE(io->isChecked());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Only the box at index 0 was checked, so the accepted value is bit 0 alone.
    EXPECT_EQ(fields.Value(), 0x01u);
}

TEST_F(DialogWidget, RadioButtonsShowAndChooseTheCode) {
    BitFieldModel fields = Model(DialogId::Region1Descriptor, 0x2);
    CBitFieldDialog dialog(fields, nullptr);
    // A value of 2 checks radio button 2 of field 0. Choosing button 1 yields 0x1, so the code
    // equals the button's index.
    EXPECT_TRUE(dialog.Button(0, 2)->isChecked());  // "32 bit"
    dialog.Button(0, 1)->click();
    EXPECT_FALSE(dialog.Button(0, 2)->isChecked());
    dialog.accept();
    EXPECT_EQ(fields.Value(), 0x1u);
}

TEST_F(DialogWidget, BadDigitsKeepTheDialogOpenWithTheFieldSelected) {
    BitFieldModel fields = Model(DialogId::Region1Descriptor, 0);
    CBitFieldDialog dialog(fields, nullptr);
    dialog.show();
    TypeInto(dialog.Edit(1), "Z");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Edit(1)->selectedText(), "Z");
    // OK with a non-hex digit keeps the dialog open and selects the bad text. The field takes a
    // single digit.
    EXPECT_EQ(dialog.Edit(1)->maxLength(), 1);
    // The dialog was shown, so it is closed before the test ends.
    dialog.reject();
}

TEST_F(DialogWidget, StatusBoxesStandApartAndAnInvertedOneStaysChecked) {
    BitFieldModel fields = Model(DialogId::InterruptControlStatus6271, 0);
    CBitFieldDialog dialog(fields, nullptr);
    QStringList groups;
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) groups << box->title();
    // The titles come out in child order: the Control box first, then Status.
    EXPECT_EQ(groups, (QStringList{"Control", "Status"}));
    auto* abort = qobject_cast<QCheckBox*>(dialog.Button(20));  // "DM During Master/Target Abort", bit 24
    EXPECT_EQ(abort->text(), "DM During Master/Target Abort");
    EXPECT_TRUE(abort->isChecked());
    abort->click();
    // With a value of 0, this inverted status box starts checked and stays checked after a click.
    EXPECT_TRUE(abort->isChecked());
}

TEST_F(DialogWidget, ADisplayOnlyDialogShowsItsNumbersAndOnlyCloses) {
    BitFieldModel fields = Model(DialogId::HiddenRegister1, 0x00005A00);
    CBitFieldDialog dialog(fields, nullptr);
    // Bits 15:8 of 0x00005A00 are shown in lowercase hex, in a read-only field.
    EXPECT_EQ(dialog.Edit(1)->text(), "5a");
    EXPECT_TRUE(dialog.Edit(1)->isReadOnly());
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) buttons << button->text();
    EXPECT_EQ(buttons, QStringList{"Close"});
    dialog.findChild<QPushButton*>()->click();
    // The only push button is Close, and it ends the dialog as rejected.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The 6275's two "Local Edge Triggerable Interrupt Clear" boxes keep their
// one label and say which bit each clears.
TEST_F(DialogWidget, TwoFieldsOfOneNameAreToldApartByTheirBits) {
    BitFieldModel fields = Model(DialogId::InterruptControlStatus6275, 0);
    CBitFieldDialog dialog(fields, nullptr);
    std::vector<QAbstractButton*> clears;
    for (size_t i = 0; i < fields.FieldCount(); ++i)
        if (fields.Field(i).label == "Local Edge Triggerable Interrupt Clear") clears.push_back(dialog.Button(i));
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0]->text(), clears[1]->text());
    EXPECT_EQ(clears[0]->toolTip(), "Bit 10");
    EXPECT_EQ(clears[1]->toolTip(), "Bit 11");
    EXPECT_EQ(clears[0]->accessibleName(), "Local Edge Triggerable Interrupt Clear (Bit 10)");
    EXPECT_EQ(clears[1]->accessibleName(), "Local Edge Triggerable Interrupt Clear (Bit 11)");
}

}  // namespace
