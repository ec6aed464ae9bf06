// Every detail dialog decodes and encodes by its layout: what a dialog gives
// back, which boxes only show status, and the fields with rules of their own.

#include "RegviewFixture.h"
#include "regviews/BitFieldModel.h"
#include "regviews/BitFieldText.h"
#include "regviews/RegisterText.h"
#include "regviews/hooks/PowerData.h"

namespace {

using ::testing::ElementsAre;

// Marks a choice whose alsoShownFor names no second code; Normalises compares each choice against
// it.
constexpr uint32_t kNoSecondCode = 0xFFFFFFFF;
constexpr uint32_t kMailbox = 0x48;  // a register any value may be written to

// Builds the union of the field's low part and, when highWidth is nonzero, its separate high part.
// The result is every bit the field may rewrite.
uint32_t BitsOf(const BitField& f) { return FieldMask(f.lsb, f.width) | (f.highWidth ? FieldMask(f.highLsb, f.highWidth) : 0); }

// A field that may write back other bits than it read: a choice that
// stands for a second code, or a number shown narrower than it is written.
bool Normalises(const BitField& f) {
    // A nonzero shownWidth means the number is shown narrower than it is written back.
    if (f.shownWidth) return true;
    for (const Choice& choice : f.choices)
        if (choice.alsoShownFor != kNoSecondCode) return true;
    return false;
}

// No view is opened here; each test builds dialogs directly on the 6273 context.
class Dialogs : public RegviewFixture {
protected:
    Dialogs() : RegviewFixture(Chip6273) {}

    // Dereferences the layout lookup, so every id used must have a layout. The default DialogWrite
    // is used for dialogs that must not touch the chip.
    BitFieldModel Dialog(DialogId id, uint32_t value, DialogWrite write = {}) {
        return BitFieldModel(*FindDialogLayout(id), value, app->Context(), write);
    }
    // Returns the nth field (counting from 0) whose name matches, since nth is decremented only on
    // a match. If none is found, it records a failure and returns 0 so the test goes on.
    static size_t FieldOf(const BitFieldModel& dialog, std::string_view label, size_t nth = 0) {
        for (size_t i = 0; i < dialog.FieldCount(); ++i)
            if (FieldName(dialog.Field(i)) == label && nth-- == 0) return i;
        ADD_FAILURE() << "no field " << label;
        return 0;
    }
    // Gives "-" when Choice is negative, meaning no choice matches the decoded bits.
    static std::string ChoiceLabel(const BitFieldModel& dialog, size_t field) {
        const int choice = dialog.Choice(field);
        return choice < 0 ? "-" : std::string(dialog.Field(field).choices[static_cast<size_t>(choice)].label);
    }
};

// Decoding a value and pressing OK gives it back: bits the dialog does not
// show unchanged, shown bits changed only where the layout normalises them,
// and a second round changes nothing. A dialog that writes writes exactly that.
TEST_F(Dialogs, EveryLayoutGivesBackTheValueItWasOpenedWith) {
    // For every layout and six bit patterns, accepting must give back the value. Differences may
    // appear only in bits of normalising fields, and a second open-and-accept of the result must
    // change nothing.
    for (const DialogLayout* layout : DialogLayouts()) {
        SCOPED_TRACE(std::string(layout->title));
        uint32_t normalised = 0;
        for (const BitField& f : layout->fields)
            if (Normalises(f)) normalised |= BitsOf(f);
        for (const uint32_t value : {0x00000000u, 0xFFFFFFFFu, 0xA5A5A5A5u, 0x5A5A5A5Au, 0x12345678u, 0xEDCBA987u}) {
            SCOPED_TRACE(Hex(value, 8));
            // Bits above the layout's valueBits are dropped before comparing, so narrower dialogs
            // are judged on their own width.
            const uint32_t given = value & FieldMask(0, layout->valueBits);
            BitFieldModel dialog(*layout, value, app->Context());
            const DialogOutcome outcome = dialog.Accept();
            // A display-only layout still closes on Accept, but it reports not accepted.
            EXPECT_TRUE(outcome.close);
            EXPECT_EQ(outcome.accepted, !layout->displayOnly);
            const uint32_t back = dialog.Value();
            EXPECT_EQ((back ^ given) & ~normalised, 0u);

            BitFieldModel again(*layout, back, app->Context());
            again.Accept();
            EXPECT_EQ(again.Value(), back);

            // Only layouts that have a write-failure message are opened in write mode, aimed at
            // the mailbox register.
            if (layout->writeFailMessage.empty()) continue;
            ForgetCalls();
            BitFieldModel writing(*layout, value, app->Context(), {.enabled = true, .offset = kMailbox});
            EXPECT_TRUE(writing.Accept().accepted);
            // The written value is the normalised result, not the raw value the dialog was opened
            // with.
            EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(48, " + Hex(back, 1) + ")"));
        }
    }
}

// Clicking the box from 0 sets bit 8 (0x100). Without write mode, Accept makes no chip call.
TEST_F(Dialogs, NoWriteModeLeavesTheChipAlone) {
    ForgetCalls();
    BitFieldModel dialog = Dialog(DialogId::InterruptControlStatus6273, 0);
    dialog.Click(FieldOf(dialog, "PCI Interrupt Enabled"));
    ASSERT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0x00000100u);
    EXPECT_TRUE(Calls().empty());
}

// Boxes that show status give back their state when clicked; some only in one mode.
TEST_F(Dialogs, StatusBoxesCannotBeChanged) {
    struct Case {
        DialogId dialog;
        std::string_view label;
        CommMode mode;
        bool fixed;
    };
    // Each dialog is opened at all ones and one box is clicked. A changeable box clears its bit,
    // while a fixed box keeps it; several boxes are fixed only in one mode.
    const Case cases[] = {
        {DialogId::InterruptControlStatus6271, "PCI Abort Interrupt Active", ModePci, true},
        {DialogId::InterruptControlStatus6271, "Retry Abort Enabled", ModePci, false},
        {DialogId::EepromPciUserIo6271, "General Purpose Input", ModePci, true},
        {DialogId::EepromPciUserIo6271, "General Purpose Input", ModeSerial, true},
        {DialogId::EepromPciUserIo6273, "PCI Adapter Software Reset", ModePci, false},
        {DialogId::EepromPciUserIo6273, "PCI Adapter Software Reset", ModeSerial, true},
        {DialogId::EepromPciUserIo6273, "Serial EEPROM Present", ModePci, true},
        {DialogId::PciInterruptStatus, "Generate PCI Bus SERR#", ModePci, false},
        {DialogId::PciInterruptStatus, "Target Abort Generated", ModePci, true},
        {DialogId::LocalInterruptStatus, "Local Bus Timeout Interrupt", ModePci, false},
        {DialogId::LocalInterruptStatus, "mailbox 2 Interrupt", ModePci, true},
        {DialogId::LocalInterruptEnable, "Mailbox 7 Interrupt Enable", ModePci, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.mode == ModeSerial ? " (serial)" : ""));
        // The mode is set on the shared context before the dialog is built.
        app->Context().m_mode = c.mode;
        BitFieldModel dialog = Dialog(c.dialog, 0xFFFFFFFF);
        const size_t field = FieldOf(dialog, c.label);
        // This treats the field as a single bit at lsb.
        const uint32_t bit = 1u << dialog.Field(field).lsb;
        dialog.Click(field);
        EXPECT_EQ(dialog.Fixed(field), c.fixed);
        ASSERT_TRUE(dialog.Accept().accepted);
        EXPECT_EQ((dialog.Value() & bit) != 0, c.fixed);
    }
}

// From 0E000000, the DM abort box shows checked although its bit is clear, while the CH0 box stays
// unchecked. Clicking the DM box does not uncheck it, and the write-mode Accept writes the value
// unchanged to 68.
TEST_F(Dialogs, AbortStatusIsCheckedWhileItsBitIsClear) {
    BitFieldModel dialog = Dialog(DialogId::InterruptControlStatus6271, 0x0E000000, {.enabled = true, .offset = 0x68});
    const size_t abort = FieldOf(dialog, "DM During Master/Target Abort");
    EXPECT_TRUE(dialog.Checked(abort));
    EXPECT_FALSE(dialog.Checked(FieldOf(dialog, "DMA CH0 During Master/Target Abort")));
    dialog.Click(abort);
    EXPECT_TRUE(dialog.Checked(abort));
    ForgetCalls();
    ASSERT_TRUE(dialog.Accept().accepted);
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(68, E000000)"));
}

TEST_F(Dialogs, OnlyThe6273ShowsItsExtraBits) {
    const BitFieldModel ic6271 = Dialog(DialogId::InterruptControlStatus6271, 0);
    const BitFieldModel ic6273 = Dialog(DialogId::InterruptControlStatus6273, 0);
    // The 6273 layout has three more fields than the 6271 one, and one of the extra fields sits at
    // bit 6.
    EXPECT_EQ(ic6273.FieldCount(), ic6271.FieldCount() + 3);
    EXPECT_EQ(ic6271.Title(), "Interrupt Control/Status Register");
    EXPECT_EQ(ic6273.Title(), "Interrupt Control/Status Registers");
    EXPECT_EQ(ic6273.Field(FieldOf(ic6273, "Local Data Parity Check Error Enable")).lsb, 6);

    // Bit 31 is the 6271's "Local Init Status"; the 6273 gives it back as it came.
    BitFieldModel user6271 = Dialog(DialogId::EepromPciUserIo6271, 0x80000000);
    // Clicking the set box clears bit 31, so the 6271 layout returns 0.
    user6271.Click(FieldOf(user6271, "Local Init Status"));
    ASSERT_TRUE(user6271.Accept().accepted);
    EXPECT_EQ(user6271.Value(), 0u);
}

// Both command fields are invalid. Accept stays open, focuses the first bad field and shows the
// non-hex message once, not once per field.
TEST_F(Dialogs, CommandCodesMustBeHexAndComplainOnce) {
    BitFieldModel dialog = Dialog(DialogId::EepromPciUserIo6273, 0);
    dialog.SetText(FieldOf(dialog, "PCI Write Cmd Code for DMA"), "g");
    dialog.SetText(FieldOf(dialog, "PCI Mem Write Cmd Code for DM"), "");
    const DialogOutcome outcome = dialog.Accept();
    EXPECT_FALSE(outcome.close);
    EXPECT_EQ(outcome.focusField, FieldOf(dialog, "PCI Write Cmd Code for DMA"));
    EXPECT_THAT(prompter.Shown(), ElementsAre(std::string(kNonHexMessage)));
}

TEST_F(Dialogs, Q620PciInterruptStatusRebuildsOnlyBit0) {
    BitFieldModel dialog = Dialog(DialogId::PciInterruptStatus, 0x000F0F01);
    dialog.Click(FieldOf(dialog, "Generate PCI Bus SERR#"));
    // This second pass clicks SERR# again and clicks every status box once. Only bit 0 follows the
    // clicks.
    for (size_t i = 0; i < dialog.FieldCount(); ++i) dialog.Click(i);  // the status boxes stay
    ASSERT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0x000F0F01u);  // clicked twice: back on

    // A single click on SERR# clears bit 0: 000F0F01 becomes 000F0F00, with the status bits
    // unchanged.
    BitFieldModel once = Dialog(DialogId::PciInterruptStatus, 0x000F0F01);
    once.Click(FieldOf(once, "Generate PCI Bus SERR#"));
    ASSERT_TRUE(once.Accept().accepted);
    EXPECT_EQ(once.Value(), 0x000F0F00u);
}

// Bits 23 and 22 come in set and stay set, and after every field is clicked the value reads all
// ones.
TEST_F(Dialogs, Q620LocalInterruptEnableKeepsBits23And22) {
    BitFieldModel dialog = Dialog(DialogId::LocalInterruptEnable, 0x00C00000);
    for (size_t i = 0; i < dialog.FieldCount(); ++i) dialog.Click(i);
    ASSERT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0xFFFFFFFFu);
}

// Opened at FFFF0FFF, the boundary shows 7f. Entering 1F replaces the whole upper sixteen bits,
// giving 001F0FFF.
TEST_F(Dialogs, The6275BoundaryShowsSevenBitsAndReplacesSixteen) {
    BitFieldModel dialog = Dialog(DialogId::InterruptControlStatus6275, 0xFFFF0FFF);
    const size_t boundary = FieldOf(dialog, "Serial EEPROM Write-Protected Address Boundary");
    EXPECT_EQ(dialog.Text(boundary), "7f");
    dialog.SetText(boundary, "1F");
    ASSERT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0x001F0FFFu);
}

// The BAR choice is decoded from the 3000 bits, and the retry delay shows as a single digit. On
// Accept the 3000 bits go back as zero, giving 00780000.
TEST_F(Dialogs, The6275TargetResponseReadsBothBarsFrom11AndWrites00) {
    BitFieldModel dialog = Dialog(DialogId::PciTargetResponse, 0x00783000);
    const size_t bars = FieldOf(dialog, "PCI Configuration BAR Enables");
    EXPECT_EQ(ChoiceLabel(dialog, bars), "PCIBAR0 and PCIBAR1");
    EXPECT_EQ(dialog.Text(FieldOf(dialog, "PCI Target Retry Delay Clocks")), "f");
    EXPECT_EQ(dialog.MaxChars(FieldOf(dialog, "PCI Target Retry Delay Clocks")), 1u);
    ASSERT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0x00780000u);
}

// Pin fields step by three bits, and GPIO8 sits at bits 25 and 26.
TEST_F(Dialogs, The6275GpioPinsHaveThreeBitsEachAndGpio8Two) {
    BitFieldModel dialog = Dialog(DialogId::GeneralPurposeIo, 0);
    EXPECT_EQ(dialog.Field(FieldOf(dialog, "GPIO3 or CS3# Pin Select")).lsb, 9);
    EXPECT_EQ(dialog.Field(FieldOf(dialog, "GPIO7 Data")).lsb, 23);
    EXPECT_EQ(dialog.Field(FieldOf(dialog, "GPIO8 Direction")).lsb, 25);
    EXPECT_EQ(dialog.Field(FieldOf(dialog, "GPIO8 Data")).group, "GPIO 8");
    // Bits 24 and 31:27 go back as they came.
    BitFieldModel all = Dialog(DialogId::GeneralPurposeIo, 0);
    // Clicking every field from 0 sets bits 0 to 23, 25 and 26, which gives 06FFFFFF.
    for (size_t i = 0; i < all.FieldCount(); ++i) all.Click(i);
    ASSERT_TRUE(all.Accept().accepted);
    EXPECT_EQ(all.Value(), 0x06FFFFFFu);
}

TEST_F(Dialogs, The6275DescriptorShowsLowerCaseDigitsUnderItsRegistersTitle) {
    // The value places 1F at bit 6 and 2 at bit 22 (008007C0). The number is shown as lower-case
    // "1f", and the width decodes to the "32 bit" choice.
    BitFieldModel dialog = Dialog(DialogId::SpaceDescriptor2, 0x1Fu << 6 | 2u << 22);
    EXPECT_EQ(dialog.Title(), "Local Space 2 Bus Region Descriptor");
    EXPECT_EQ(dialog.Text(FieldOf(dialog, "NRAD Wait States")), "1f");
    EXPECT_EQ(ChoiceLabel(dialog, FieldOf(dialog, "Local Bus Width")), "32 bit");
    EXPECT_EQ(Dialog(DialogId::ExpansionRomDescriptor, 0).Title(), "Expansion ROM Bus Region Descriptor");
    // A width of 3 matches no choice, so ChoiceLabel gives "-". The field index is taken from
    // descriptor 2's dialog.
    EXPECT_EQ(ChoiceLabel(Dialog(DialogId::SpaceDescriptor0, 3u << 22), FieldOf(dialog, "Local Bus Width")), "-");
}

TEST_F(Dialogs, HiddenRegistersOnlyShowTheirSlots) {
    // 5A in the second byte shows in the D3 slot, while D0 shows 0. The dialog is display-only, so
    // Accept closes without accepting.
    BitFieldModel hidden1 = Dialog(DialogId::HiddenRegister1, 0x00005A00);
    EXPECT_EQ(hidden1.Text(FieldOf(hidden1, "D3 Power Consumed")), "5a");
    EXPECT_EQ(hidden1.Text(FieldOf(hidden1, "D0 Power Consumed")), "0");
    EXPECT_TRUE(hidden1.Fixed(0));
    const DialogOutcome closed = hidden1.Accept();
    EXPECT_TRUE(closed.close);
    EXPECT_FALSE(closed.accepted);
    BitFieldModel hidden2 = Dialog(DialogId::HiddenRegister2, 0x00000008);
    EXPECT_EQ(hidden2.Text(FieldOf(hidden2, "Data_Scale3")), "2");
}

TEST(HiddenPowerValues, TheDataSelectPicksTheSlot) {
    struct Case {
        uint32_t select, data1, data2;
    };
    constexpr uint32_t kData = 0x5A, kScale = 2;
    // Selects 0, 3, 4 and 7 put the data 5A into bytes 0 to 3 and the scale 2 into two-bit slots
    // at 0, 2, 4 and 6. Selects 1, 5 and 15 give zero for both.
    const Case cases[] = {{0, 0x0000005A, 0x02}, {3, 0x00005A00, 0x08}, {4, 0x005A0000, 0x20}, {7, 0x5A000000, 0x80},
                          {5, 0, 0},           {1, 0, 0},           {15, 0, 0}};
    for (const Case& c : cases) {
        RegisterCopy copy;
        // The copy holds only the power-management register, with data at bit 24, scale at bit 13
        // and select at bit 9.
        copy.Set(RegisterSpace::PciConfig, hooks::kPowerManagementCsr, kData << 24 | kScale << 13 | c.select << 9);
        EXPECT_EQ(hooks::HiddenPowerData(copy), c.data1) << c.select;
        EXPECT_EQ(hooks::HiddenPowerScale(copy), c.data2) << c.select;
    }
}

TEST_F(Dialogs, BitLinesNameEveryFieldAndShowWhatItsControlShows) {
    // Each line is two spaces, the field name, a tab, then what its control shows: a digit, a
    // choice label, "off" or "-".
    const std::string lines = BitFieldLines(Dialog(DialogId::EepromPciUserIo6273, 0x0008000A));
    // The substring runs through the second newline, keeping exactly the first two lines.
    EXPECT_EQ(lines.substr(0, lines.find('\n', lines.find('\n') + 1) + 1),
              "  PCI Read Cmd Code for DMA\tA\n  PCI Write Cmd Code for DMA\t0\n");
    EXPECT_NE(lines.find("  USERi/LLOCKi#\tLLOCKi#\n  USERo/LLOCKo#\tUSERo\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("  General Purpose Output\toff\n"), std::string::npos);
    const std::string range = BitFieldLines(Dialog(DialogId::LocalSpace0Range, 0x6));
    EXPECT_NE(range.find("  Address Location\t-\n"), std::string::npos) << range;
}

}  // namespace
