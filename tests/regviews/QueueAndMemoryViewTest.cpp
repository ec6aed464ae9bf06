// The messaging-queue views' size text and status dialogs, the memory
// controller's dialogs, and the power-management capability dialogs.

#include "RegviewFixture.h"
#include "regviews/BitFieldModel.h"
#include "regviews/RegisterText.h"
#include "regviews/hooks/QueueSize.h"

namespace {

using ::testing::ElementsAre;

TEST(QueueSizeText, NamesEachGeometryAndOnlyThose) {
    EXPECT_EQ(hooks::BridgeQueueSizeText(0x02), " 4K Max Entries, 16 KB FIFO SIZE,  64 KB FIFO MEM");
    EXPECT_EQ(hooks::BridgeQueueSizeText(0xC1 | 0x20), "64K Max Entries, 256 KB FIFO SIZE, 1 MB FIFO MEM");
    EXPECT_EQ(hooks::BridgeQueueSizeText(0x06), "Size Unknown");
    EXPECT_EQ(hooks::BridgeQueueSizeText(0x00), "Size Unknown");
    EXPECT_EQ(hooks::Q620QueueSizeText(0x0000000E), "64K Max Entries, 256 KB Queue Size, 1 MB Queue Memory");
    EXPECT_EQ(hooks::Q620QueueSizeText(0x00000001), "128 Max Entries, 512 KB Queue Size,  2 KB Queue Memory");
}

class BridgeQueue : public RegviewFixture {
protected:
    BridgeQueue() : RegviewFixture(Chip6271) {}
    void SetUp() override { Open(8); }
};

// Both registers are set before Refresh, and ForgetCalls follows it, so only the dialog's own
// write is checked. 0x08 at C0h must read as the 16K geometry. The dialog is built in write mode
// at the row's offset, so Accept writes straight to the chip. Clicking field 0 sets bit 0, while
// the click on field 5 leaves bit 5 at 0. The upper three bytes go out as loaded, so 0x12345600
// becomes 0x12345601.
TEST_F(BridgeQueue, ShowsTheSizeAndItsStatusDialogWritesTheLowByteOnly) {
    SetRegister(0xC0, 0x08);
    SetRegister(0xE8, 0x12345600);
    protocol->Refresh();
    ForgetCalls();
    EXPECT_EQ(model->ControlText(RowOf("Messaging Unit Configuration Register"), 0),
              "16K Max Entries, 64 KB FIFO SIZE, 256 KB FIFO MEM");
    const size_t row = RowOf("FIFO Status/Control Register");
    const DetailsRequest request = protocol->OpenDetails(row);
    EXPECT_TRUE(request.writeMode);
    BitFieldModel dialog(*FindDialogLayout(model->Row(row).dialog), request.value, app->Context(), {true, request.offset});
    dialog.Click(0);  // "I2O Decode Enable"
    dialog.Click(5);  // a status bit: stays
    EXPECT_TRUE(dialog.Accept().accepted);
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(E8, 12345601)"));
}

// Both values are read back from the simulated chip. 0x1237 at C8h returns as 0x1234 because the
// low two bits are dropped, so a pointer always addresses a whole dword. The 0x8 written at 30h
// reads back as 0, because that status belongs to the chip and not to the writer.
TEST_F(BridgeQueue, QueuePointersAddressDwordsAndTheInterruptStatusIsTheChips) {
    SetRegister(0xC8, 0x00001237);
    SetRegister(0x30, 0x8);
    EXPECT_EQ(Register(0xC8), 0x00001234u);
    EXPECT_EQ(Register(0x30), 0u);
}

class Q620Queue : public RegviewFixture {
protected:
    Q620Queue() : RegviewFixture(ChipQ620) {}
    void SetUp() override { Open(18); }
};

// Q620 views use the deferred protocol, so choosing entry 1 of the configuration row's first
// control only rewrites the shown text to 00000001. OpenDetails on the status/control row is not
// in write mode. The empty call list proves that nothing reached the chip in either step.
TEST_F(Q620Queue, TheEnableAndMaskChangeTheFieldsAndTheDialogOnlyReturnsItsValue) {
    const size_t configuration = RowOf("Messaging Queue Configuration Register");
    protocol->ControlChosen(configuration, 0, 1);
    EXPECT_EQ(model->Text(configuration), "00000001");
    const size_t statusControl = RowOf("Queue Status/Control Register");
    EXPECT_FALSE(protocol->OpenDetails(statusControl).writeMode);
    EXPECT_TRUE(Calls().empty());
}

class MemoryController : public RegviewFixture {
protected:
    MemoryController() : RegviewFixture(ChipQ620) {}
    void SetUp() override { Open(19); }
    // The dialog is built without the write-mode option, so Accept only computes Value() and never
    // writes to the chip.
    BitFieldModel Dialog(DialogId id, uint32_t value) { return BitFieldModel(*FindDialogLayout(id), value, app->Context()); }
};

// The DRAM and LCS0# rows share one dialog id but each gets its own title. The title therefore
// comes from the row, not from the layout alone.
TEST_F(MemoryController, DialogsAreTitledAfterTheirRegister) {
    EXPECT_EQ(model->DialogTitle(RowOf("DRAM Bus Region Descriptor")), "DRAM Bus Region Descriptor");
    EXPECT_EQ(model->Row(RowOf("DRAM Bus Region Descriptor")).dialog, model->Row(RowOf("LCS0# Bus Region Descriptor")).dialog);
    EXPECT_EQ(model->DialogTitle(RowOf("LCS2# Read Timing")), "LCS2# Read Timing");
    EXPECT_EQ(model->DialogTitle(RowOf("Default Bus Region Descriptor")), "Default Bus Region Descriptor");
}

// A value of 1 selects choice 1 of field 0. Field 1 shows "0" and field 5 shows "000", so each
// text field is padded to its own digit count.
TEST_F(MemoryController, DramControlOf1IsSdramWithZeroFields) {
    BitFieldModel dialog = Dialog(DialogId::DramControl, 0x00000001);
    EXPECT_EQ(dialog.Choice(0), 1);  // "SDRAM"
    EXPECT_EQ(dialog.Text(1), "0");
    EXPECT_EQ(dialog.Text(5), "000");
}

// The checkbox is inverted. With bit 16 clear in 0x123 it shows checked, and accepting unchanged
// keeps 0x123. Unchecking it sets bit 16, which gives 0x00010123.
TEST_F(MemoryController, InitializationCompleteIsOnWhileItsBitIsClear) {
    BitFieldModel dialog = Dialog(DialogId::DramInitialization, 0x00000123);
    EXPECT_TRUE(dialog.Checked(3));
    EXPECT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0x00000123u);
    dialog.Click(3);
    dialog.Accept();
    EXPECT_EQ(dialog.Value(), 0x00010123u);
}

// A count of 7 is refused, and Accept hands focus back to field 12. After entering 3 and enabling
// field 13, the result 0x001E0000 is the loaded bit 20 (0x00100000) plus 0x000E0000 from those two
// fields, so neither of them disturbs bit 20.
TEST_F(MemoryController, APrefetchCountNeverReachesReadyRecoverOrBit20) {
    BitFieldModel dialog = Dialog(DialogId::BusRegionDescriptor, 0x00100000);
    dialog.SetText(12, "7");
    EXPECT_EQ(dialog.Accept().focusField, 12u);
    dialog.SetText(12, "3");
    dialog.Click(13);  // "Ready/Recover Enable"
    EXPECT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0x001E0000u);
}

// Starting from 0, every field gets 7 and the dialog accepts. 0x00073F77 is therefore what all the
// layout's fields hold together.
TEST_F(MemoryController, TimingFieldsFillTheirBits) {
    BitFieldModel dialog = Dialog(DialogId::WriteTiming, 0);
    for (size_t field = 0; field < dialog.FieldCount(); ++field) dialog.SetText(field, "7");
    EXPECT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0x00073F77u);
}

// No SetUp opens a view here, so tests only build dialogs against the fixture's context.
class PowerDialogs : public RegviewFixture {
protected:
    PowerDialogs() : RegviewFixture(ChipQ620) {}
    BitFieldModel Dialog(DialogId id, uint32_t value) { return BitFieldModel(*FindDialogLayout(id), value, app->Context()); }
};

// Version 8 is refused with the generic incorrect-value prompt and focus on field 0. After
// entering 3 the value changes from 0x0002 to 0x0003. The click on field 2 adds nothing because
// that field only shows a status.
TEST_F(PowerDialogs, AVersionAbove7IsRefusedWithItsOwnMessage) {
    BitFieldModel dialog = Dialog(DialogId::PowerManagementCapabilities, 0x0002);
    dialog.SetText(0, "8");
    EXPECT_EQ(dialog.Accept().focusField, 0u);
    EXPECT_THAT(prompter.Shown(), ElementsAre("You've entered an incorrect value, please enter the value again!"));
    dialog.SetText(0, "3");
    dialog.Click(2);  // "Auxiliary Power Source" shows a status
    EXPECT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0x0003u);
}

// 0x2000 is choice 1 of the scale (1<<13). In PCI mode choosing 3 is ignored. The mode is switched
// before the second dialog is built; there choice 3 gives 0x6000 (3<<13), and "A5" lands in the
// top byte, which gives 0xA5006000.
TEST_F(PowerDialogs, TheDataScaleChangesOnlyInSerialMode) {
    BitFieldModel pci = Dialog(DialogId::PowerManagementControlStatus, 0x00002000);
    pci.Choose(3, 3);
    EXPECT_EQ(pci.Choice(3), 1);
    app->Context().m_mode = ModeSerial;
    BitFieldModel serial = Dialog(DialogId::PowerManagementControlStatus, 0x00002000);
    serial.Choose(3, 3);
    serial.SetText(5, "A5");
    EXPECT_TRUE(serial.Accept().accepted);
    EXPECT_EQ(serial.Value(), 0xA5006000u);
}

// Each power-consumed byte shows as two digits: field 0 is the low byte 0A and field 3 the top
// byte 04. The scale fields show one digit each. In 0xC001, field 0 reads the 1 and field 7 reads
// the top two bits 0xC000 as 3.
TEST_F(PowerDialogs, PowerDataBytesAndScalesHaveTheirOwnDigits) {
    BitFieldModel consumed = Dialog(DialogId::PowerConsumed, 0x0403020A);
    EXPECT_EQ(consumed.Text(0), "0A");
    EXPECT_EQ(consumed.Text(3), "04");
    BitFieldModel scale = Dialog(DialogId::PowerManagementDataScale, 0x0000C001);
    EXPECT_EQ(scale.Text(0), "1");
    EXPECT_EQ(scale.Text(7), "3");
}

}  // namespace
