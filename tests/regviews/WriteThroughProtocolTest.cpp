// The write-through protocol on the 6273 local configuration view: each
// change is written at once and the group re-read.

#include "RegviewFixture.h"
#include "regviews/RegisterText.h"

namespace {

using ::testing::ElementsAre;

// Every reload of this view is these two bulk reads, in this order. The recording library prints
// the arguments in hex.
const std::string kReload1 = "QivRegisterReadAll(0, 30)";
const std::string kReload2 = "QivRegisterReadAll(F0, 10)";

class WriteThrough : public RegviewFixture {
protected:
    WriteThrough() : RegviewFixture(Chip6273) {}
    // Every test starts with view 9 loaded and displayed, and with its load's calls already
    // forgotten.
    void SetUp() override { Open(9); }
};

TEST_F(WriteThrough, LoadsTheGroupWithTwoBulkReads) {
    // Loading again repeats exactly the opening load's two bulk reads.
    ASSERT_TRUE(model->Load());
    EXPECT_THAT(Calls(), ElementsAre(kReload1, kReload2));
}

TEST_F(WriteThrough, EnterInARangeFieldWritesAnIoRangeWithoutBit1AndRereads) {
    model->SetText(RowOf("Local0 Range"), "00000003");
    const ViewAction action = protocol->EnterOnField(RowOf("Local0 Range"));
    EXPECT_FALSE(action.close);
    // Typing 3 sets both bit 0 and bit 1, but the write carries 1: an I/O range drops bit 1. The
    // reread then shows the value the chip holds.
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(0, 1)", kReload1, kReload2));
    EXPECT_EQ(model->Text(RowOf("Local0 Range")), "00000001");
}

TEST_F(WriteThrough, EnterOnAControlRereadsAndWritesNothing) {
    model->SetText(RowOf("Local DM Mem Base"), "12345678");  // typed, not committed
    protocol->EnterElsewhere();
    EXPECT_THAT(Calls(), ElementsAre(kReload1, kReload2));
    // The reread overwrites the text that was typed but never committed.
    EXPECT_EQ(model->Text(RowOf("Local DM Mem Base")), "00000000");
}

TEST_F(WriteThrough, AFieldEqualToTheCopyIsNotWritten) {
    // The field still holds the loaded text, so leaving it writes nothing.
    protocol->FieldLeft(RowOf("Local0 Range"));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(WriteThrough, LeavingAFieldCommitsWithoutRereading) {
    model->SetText(RowOf("Local DM IO Base"), "ABCD0000");
    protocol->FieldLeft(RowOf("Local DM IO Base"));
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(24, ABCD0000)"));
    // Register reads the simulator directly, which proves the value reached the chip and not just
    // the recorder.
    EXPECT_EQ(Register(0x24), 0xABCD0000u);
}

TEST_F(WriteThrough, LeavingAFieldWithInvalidTextWritesNothing) {
    model->SetText(RowOf("Local DM IO Base"), "12G4");
    protocol->FieldLeft(RowOf("Local DM IO Base"));
    EXPECT_TRUE(Calls().empty());
    // Unlike Refresh, Ok and Enter, leaving a field with bad text neither writes nor prompts.
    EXPECT_TRUE(prompter.Shown().empty());
}

TEST_F(WriteThrough, AnEmptyFieldStopsEnterRefreshAndOkWithTheMessage) {
    const size_t row = RowOf("Local DM Range");
    model->SetText(row, "");
    // Each protocol member is called through a member pointer. Clearing the prompter first lets
    // ElementsAre see exactly one message per action.
    for (auto action : {&ViewProtocol::Refresh, &ViewProtocol::Ok}) {
        prompter.Clear();
        const ViewAction result = (protocol.get()->*action)();
        EXPECT_FALSE(result.close);
        EXPECT_EQ(result.focusField, row);
        EXPECT_THAT(prompter.Shown(), ElementsAre(std::string(kNonHexMessage)));
    }
    EXPECT_EQ(protocol->EnterOnField(row).focusField, row);
    // None of the three actions issues a single library call, reread included.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(WriteThrough, APartFieldReplacesOnlyItsBytesOfTheDword) {
    SetRegister(0x0C, 0x12340056);
    protocol->Refresh();
    ForgetCalls();
    model->SetText(RowOf("Local Misc. Control"), "21");  // bits 0 and 5, bit 2 unchanged
    protocol->EnterOnField(RowOf("Local Misc. Control"));
    // Worked: the dword at 0x0C holds 0x12340056. "21" replaces only its byte 1 (offset 0Dh), so
    // 0x12342156 is written. The other parts of the dword still show 56 and 1234.
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(C, 12342156)", kReload1, kReload2));
    EXPECT_EQ(model->Text(RowOf("Endian Descriptor")), "56");
    EXPECT_EQ(model->Text(RowOf("Serial EEPROM\nWrite-Protected\nAddress")), "1234");
}

TEST_F(WriteThrough, LocalInitDoneCannotBeChangedOutsideSerialMode) {
    model->SetText(RowOf("Local Misc. Control"), "04");
    protocol->FieldLeft(RowOf("Local Misc. Control"));
    // Bit 2 is the only change, and outside serial mode it is treated as no change: nothing is
    // written and nothing is prompted.
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(prompter.Shown().empty());
}

TEST_F(WriteThrough, ACheckBoxWritesTheOppositeOfTheLoadedBit) {
    const size_t remap = RowOf("Local0 Remap");  // 00000001 after reset
    // The arguments are the row, the control index within the row, and the new state. The written
    // value is the loaded bit inverted: 1 becomes 0.
    protocol->ControlChosen(remap, 0, 1);        // the box's own state does not matter
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(4, 0)", kReload1, kReload2));
    EXPECT_EQ(model->ControlState(remap, 0), 0);
}

TEST_F(WriteThrough, MapIntoIoSpaceSetsBit0AndClearsBit1) {
    SetRegister(0x00, 0xFFF00002);
    protocol->Refresh();
    ForgetCalls();
    const size_t range = RowOf("Local0 Range");
    EXPECT_TRUE(model->ControlEnabled(range, 1));
    protocol->ControlChosen(range, 0, 1);
    // From 0xFFF00002, choosing I/O space writes 0xFFF00001. After the reread, the Encode control
    // (1) and control 2 are disabled.
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(0, FFF00001)", kReload1, kReload2));
    EXPECT_EQ(model->ControlState(range, 0), 1);
    EXPECT_FALSE(model->ControlEnabled(range, 1));  // "Encode" only for memory space
    EXPECT_FALSE(model->ControlEnabled(range, 2));
}

TEST_F(WriteThrough, ARangeOfZeroShowsSizeZeroInMemorySpace) {
    // 0xF0 holds the Local1 Range here. A range of zero reads as memory space with size "0", and
    // both memory-only controls stay enabled.
    SetRegister(0xF0, 0);
    protocol->Refresh();
    const size_t range = RowOf("Local1 Range");
    EXPECT_EQ(model->ControlText(range, 3), "0");
    EXPECT_EQ(model->ControlState(range, 0), 0);
    EXPECT_EQ(model->ControlState(range, 1), 0);
    EXPECT_TRUE(model->ControlEnabled(range, 1));
    EXPECT_TRUE(model->ControlEnabled(range, 2));
    // Local0 Range still holds its reset value 0xFFF00000, which is 1 MB.
    EXPECT_EQ(model->ControlText(RowOf("Local0 Range"), 3), "1,048,576");
}

TEST_F(WriteThrough, AFailedCommitKeepsTheCopyAndShowsItAgain) {
    // The Endian Descriptor byte lives in the dword at 0x0C, so this makes its commit fail.
    sim->failWrites = {0x0C};
    const size_t row = RowOf("Endian Descriptor");
    model->SetText(row, "FF");
    protocol->FieldLeft(row);
    EXPECT_EQ(prompter.Shown().back(), "Register write failed");
    EXPECT_EQ(model->Text(row), "00");
    // After the failure the field shows the copy again, and the copy is unchanged.
    EXPECT_EQ(model->CopyDword(row), 0u);
}

TEST_F(WriteThrough, OkRereadsAndCloses) {
    EXPECT_TRUE(protocol->Ok().close);
    EXPECT_THAT(Calls(), ElementsAre(kReload1, kReload2));
    // Cancel closes as well. No call list is checked for it.
    EXPECT_TRUE(protocol->Cancel().close);
}

TEST_F(WriteThrough, AByteDialogsValueIsMergedIntoItsDword) {
    SetRegister(0x0C, 0xBEEF0100);
    protocol->Refresh();
    ForgetCalls();
    const size_t endian = RowOf("Endian Descriptor");
    // The dword is 0xBEEF0100. The byte dialog opens with only its own byte (0x00), not the whole
    // dword.
    const DetailsRequest request = protocol->OpenDetails(endian);
    EXPECT_TRUE(request.open);
    EXPECT_FALSE(request.writeMode);
    EXPECT_EQ(request.value, 0u);
    protocol->DetailsClosed(endian, 0x81);
    // The dialog's 0x81 replaces the low byte only, giving 0xBEEF0181.
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(C, BEEF0181)", kReload1, kReload2));
}

TEST_F(WriteThrough, AWholeRegisterDialogWritesItselfAndTheViewRereadsEvenAfterCancel) {
    // A whole-register dialog opens in write mode on the register's own offset, 0x18, and does its
    // own writing.
    const DetailsRequest request = protocol->OpenDetails(RowOf("Region0 Descriptor"));
    EXPECT_TRUE(request.writeMode);
    EXPECT_EQ(request.offset, 0x18u);
    protocol->DetailsClosed(RowOf("Region0 Descriptor"), std::nullopt);
    // Closing it with no value (cancelled) still makes the view reread.
    EXPECT_THAT(Calls(), ElementsAre(kReload1, kReload2));
}

// The 6271 run-time view names the register that could not be written.
class WriteThrough6271 : public RegviewFixture {
protected:
    WriteThrough6271() : RegviewFixture(Chip6271) {}
};

TEST_F(WriteThrough6271, CommitFailureMessageNamesTheOffset) {
    Open(6);
    sim->failWrites = {0x50};
    const size_t row = RowOf("Mailbox Register 4");
    model->SetText(row, "1");
    protocol->FieldLeft(row);
    // The 6271 message carries the failing offset as eight hex digits.
    EXPECT_EQ(prompter.Shown().back(), "ERROR: Unable to writing to QIV Register: 00000050");
    EXPECT_EQ(model->Text(row), "00000000");
}

}  // namespace
