// Detail dialogs decode and encode a value by their layout.

#include "RegviewFixture.h"
#include "regviews/BitFieldModel.h"
#include "regviews/RegisterText.h"

namespace {

using ::testing::ElementsAre;

// Every dialog here uses the 6273 layouts.
class BitFields : public RegviewFixture {
protected:
    BitFields() : RegviewFixture(Chip6273) {}

    // The dialog is built from the layout for id, the starting value and the app's context. The
    // default DialogWrite makes Accept change only the model's value, with no register write.
    BitFieldModel Dialog(DialogId id, uint32_t value, DialogWrite write = {}) {
        return BitFieldModel(*FindDialogLayout(id), value, app->Context(), write);
    }
    // nth counts down across fields with the same label, so nth=1 picks the second one. When no
    // field matches, the test fails and index 0 is returned.
    static size_t FieldOf(const BitFieldModel& dialog, std::string_view label, size_t nth = 0) {
        for (size_t i = 0; i < dialog.FieldCount(); ++i)
            if (dialog.Field(i).label == label && nth-- == 0) return i;
        ADD_FAILURE() << "no field " << label;
        return 0;
    }
};

TEST_F(BitFields, ThirtyTwoBitBusWidthReadsFrom10AndWrites11) {
    // Bits 1:0 of 0x40000042 are 10, shown as "32 bit". Accepting unchanged writes 11 there,
    // giving 0x40000043.
    BitFieldModel dialog = Dialog(DialogId::Region0Descriptor, 0x40000042);
    const size_t width = FieldOf(dialog, "Bus Width");
    EXPECT_EQ(dialog.Field(width).choices[static_cast<size_t>(dialog.Choice(width))].label, "32 bit");
    EXPECT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0x40000043u);
}

TEST_F(BitFields, UnshownBitsKeepTheirValue) {
    BitFieldModel dialog = Dialog(DialogId::Region1Descriptor, 0xC0008000);  // bits 31, 30 and 15 are not shown
    // Clicking Burst Enabled sets bit 8, 0x100. Bits 31, 30 and 15, which no field shows, come
    // back unchanged.
    dialog.Click(FieldOf(dialog, "Burst Enabled"));
    ASSERT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0xC0008100u);
}

TEST_F(BitFields, RegisterNumberDropsItsLowBitsAndIsLimited) {
    BitFieldModel dialog = Dialog(DialogId::DmConfigIo, 0);
    const size_t number = FieldOf(dialog, "Register Number");
    // An entry of 41 is stored as 0x40. An entry of FD is refused with a message naming 0x3F, and
    // focus goes to the field while the dialog stays open.
    dialog.SetText(number, "41");
    ASSERT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0x40u);

    dialog.SetText(number, "FD");
    const DialogOutcome refused = dialog.Accept();
    EXPECT_FALSE(refused.close);
    EXPECT_EQ(refused.focusField, number);
    EXPECT_THAT(prompter.Shown(), ElementsAre("The value of Register Number has exceeded 0x3F"));
}

// Each Accept reports a single problem. The first reports Function Number's range, even though Bus
// Number holds a letter. Once that is fixed, the next Accept reports Bus Number as not hex.
TEST_F(BitFields, RangeChecksComeInFieldOrderAfterTheHexRule) {
    BitFieldModel dialog = Dialog(DialogId::DmConfigIo, 0);
    dialog.SetText(FieldOf(dialog, "Function Number"), "8");
    dialog.SetText(FieldOf(dialog, "Bus Number"), "x");
    EXPECT_EQ(dialog.Accept().focusField, FieldOf(dialog, "Function Number"));
    dialog.SetText(FieldOf(dialog, "Function Number"), "7");
    EXPECT_EQ(dialog.Accept().focusField, FieldOf(dialog, "Bus Number"));
    EXPECT_THAT(prompter.Shown(), ElementsAre("The value of Function Number has exceeded 0x7", std::string(kNonHexMessage)));
}

TEST_F(BitFields, LocalInitDoneIsAnIndicatorOutsideSerialMode) {
    // From 0x04 the box stays checked after a click outside serial mode, while in serial mode the
    // same click clears it.
    BitFieldModel dialog = Dialog(DialogId::LocalMiscControl, 0x04);
    const size_t done = FieldOf(dialog, "Local Init Status: Local Init done");
    dialog.Click(done);
    EXPECT_TRUE(dialog.Checked(done));
    app->Context().m_mode = ModeSerial;
    BitFieldModel serial = Dialog(DialogId::LocalMiscControl, 0x04);
    serial.Click(done);
    EXPECT_FALSE(serial.Checked(done));
}

// 0x1400|0x20 sets bits 12, 10 and 5. Prefetch takes bit 12 as its high bit and bit 3 as its low
// bit, giving 2. Almost Full takes bit 5 in bits 8:5 and bit 10 above them, giving 0x11. Choice 1
// sets bit 3 only, 0x8, and F fills bits 8:5, 0x1E0, with bit 10 clear, so the total is 0x1E8.
TEST_F(BitFields, SplitFieldsJoinTheirPieces) {
    // Read prefetch size from bits 3 and 12, almost full from bits 8:5 and 10.
    BitFieldModel dialog = Dialog(DialogId::DmPciRemap6273, 0x00001400 | 0x00000020);
    const size_t prefetch = FieldOf(dialog, "Read Prefetch Size");
    EXPECT_EQ(dialog.Choice(prefetch), 2);
    EXPECT_EQ(dialog.Text(FieldOf(dialog, "Almost Full")), "11");
    dialog.Choose(prefetch, 1);
    dialog.SetText(FieldOf(dialog, "Almost Full"), "F");
    ASSERT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0x000001E8u);
    EXPECT_EQ(dialog.Field(2).label, "Direct Master Cache Enable");
    // The third field's label differs between the 6273 and 6271 layouts of the same register.
    EXPECT_EQ(Dialog(DialogId::DmPciRemap6271, 0).Field(2).label, "LLOCK# Input Enabled");
}

TEST_F(BitFields, AnEntryWiderThanItsFieldIsRefused) {
    BitFieldModel dialog = Dialog(DialogId::DeviceInitialization, 0);
    const size_t mask = FieldOf(dialog, "Mask Revision");  // bits 2:1
    // Two bits hold at most 3, so 7 is refused with that limit named.
    dialog.SetText(mask, "7");
    EXPECT_EQ(dialog.Accept().focusField, mask);
    EXPECT_THAT(prompter.Shown(), ElementsAre("The value of Mask Revision has exceeded 0x3"));
}

TEST_F(BitFields, ASilentDialogKeepsItselfOpenOnBadDigits) {
    BitFieldModel dialog = Dialog(DialogId::Region0Descriptor, 0);
    // Some dialogs refuse bad digits silently: no message is shown and the dialog stays open.
    dialog.SetText(FieldOf(dialog, "Prefetch Count"), "");
    EXPECT_FALSE(dialog.Accept().close);
    EXPECT_TRUE(prompter.Shown().empty());
}

TEST_F(BitFields, WriteModeWritesTheRegisterAndReportsAFailure) {
    // Write mode writes the register at offset 8. ForgetCalls drops earlier calls, so the write is
    // the only call recorded. Entering 2a in the latency timer leaves bit 31 of 0x80000000 set.
    BitFieldModel dialog = Dialog(DialogId::ModeArbitration6273, 0x80000000, {.enabled = true, .offset = 0x08});
    const size_t select = FieldOf(dialog, "BIGEND# / WAIT# Input/Output Select");
    EXPECT_EQ(dialog.Field(select).choices[static_cast<size_t>(dialog.Choice(select))].label, "Signal with wait functionality");
    dialog.SetText(FieldOf(dialog, "Local Bus Latency Timer"), "2a");
    ForgetCalls();
    ASSERT_TRUE(dialog.Accept().accepted);
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(8, 8000002A)"));

    // With writes at 0x08 failing, Accept shows the failure and keeps the dialog open.
    sim->failWrites = {0x08};
    prompter.Clear();
    const DialogOutcome failed = dialog.Accept();
    EXPECT_FALSE(failed.close);
    EXPECT_EQ(prompter.Shown().back(), "QivRegisterWrite() FAILED");
}

TEST_F(BitFields, TheEndianDialogEditsTheByteAndClosesEvenWhenTheWriteFails) {
    sim->failWrites = {0x0C};
    // This dialog closes even when its write fails, but it reports itself as not accepted. Its
    // failure text has a space before the parentheses, unlike the mode dialog's.
    BitFieldModel dialog = Dialog(DialogId::EndianDescriptor, 0x12345680, {.enabled = true, .offset = 0x0C});
    EXPECT_TRUE(dialog.Checked(FieldOf(dialog, "DMA Channel 0 Big Endian Mode")));
    const DialogOutcome outcome = dialog.Accept();
    EXPECT_TRUE(outcome.close);
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(prompter.Shown().back(), "QivRegisterWrite () FAILED");
}

TEST_F(BitFields, DigitFieldsShowTheirDigits) {
    // Timer fields show two digits each, taken from the low and third bytes of 0x00050003.
    BitFieldModel timers = Dialog(DialogId::LocalBusTimers, 0x00050003);
    EXPECT_EQ(timers.Text(FieldOf(timers, "Local Bus latency Timer")), "03");
    EXPECT_EQ(timers.Text(FieldOf(timers, "Local Bus Pause Timer")), "05");
    // Field 3 of the range dialog shows 7 digits for 0xFFF00008, and the value's low 8 leaves
    // Prefetchable checked.
    BitFieldModel range = Dialog(DialogId::LocalSpace2Range, 0xFFF00008);
    EXPECT_EQ(range.Text(3), "FFF0000");
    EXPECT_TRUE(range.Checked(FieldOf(range, "Prefetchable")));
}

}  // namespace
