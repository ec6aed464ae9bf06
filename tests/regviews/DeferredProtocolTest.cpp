// The deferred-write protocol on the Q620 local configuration view: changes
// stay in the fields until OK, Apply or the closing question writes them.

#include "RegviewFixture.h"
#include "regviews/DeferredProtocol.h"

namespace {

using ::testing::ElementsAre;

// Runs each test on a simulated Q620 with view 21 open. Protocol() downcasts the fixture's
// protocol to reach Changed(), so it relies on view 21 being a deferred view.
class Deferred : public RegviewFixture {
protected:
    Deferred() : RegviewFixture(ChipQ620) {}
    void SetUp() override { Open(21); }
    DeferredProtocol& Protocol() { return static_cast<DeferredProtocol&>(*protocol); }
};

// Loading issues one bulk read per load range of the group, in this order. Refresh reproduces
// exactly these three calls.
TEST_F(Deferred, LoadsTheGroupWithThreeBulkReads) {
    ASSERT_TRUE(model->Load());
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterReadAll(80, 1C)", "QivRegisterReadAll(A0, 18)", "QivRegisterReadAll(C0, 30)"));
}

// Because the call list after Refresh holds only the three load reads, neither typing nor leaving
// the field wrote anything. The reload also puts the field back to its copy and clears Changed
// without a prompt.
TEST_F(Deferred, TypingWritesNothingAndRefreshDiscardsWithoutAsking) {
    model->SetText(RowOf("Local Space0 Remap"), "00000010");
    EXPECT_TRUE(Protocol().Changed());
    protocol->FieldLeft(RowOf("Local Space0 Remap"));
    protocol->Refresh();
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterReadAll(80, 1C)", "QivRegisterReadAll(A0, 18)", "QivRegisterReadAll(C0, 30)"));
    EXPECT_EQ(model->Text(RowOf("Local Space0 Remap")), model->CopyText(RowOf("Local Space0 Remap")));
    EXPECT_FALSE(Protocol().Changed());
    EXPECT_TRUE(prompter.Shown().empty());
}

// On Cancel with a pending edit, the closing question is shown once. Answering No closes the view
// and discards the edit with no chip call at all.
TEST_F(Deferred, ClosingAfterTypingAsksAndNoWritesNothing) {
    model->SetText(RowOf("Local Space0 Remap"), "00000010");
    prompter.Expect(PromptAnswer::No);
    EXPECT_TRUE(protocol->Cancel().close);
    EXPECT_THAT(prompter.Shown(), ElementsAre("Register values have been changed.\n\nDo you want to update the QIV chip?"));
    EXPECT_TRUE(Calls().empty());
}

// Answering Cancel keeps the view open and the edit pending, so the second Cancel asks again.
// Answering Yes then writes the typed "00000010" as 10 to A4 and reads A4 back.
TEST_F(Deferred, ClosingQuestionCancelStaysAndYesWrites) {
    model->SetText(RowOf("Local Space0 Remap"), "00000010");
    prompter.Expect(PromptAnswer::Cancel);
    EXPECT_FALSE(protocol->Cancel().close);
    prompter.Expect(PromptAnswer::Yes);
    EXPECT_TRUE(protocol->Cancel().close);
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(A4, 10)", "QivRegisterRead(A4)"));
}

// With no edit, Cancel closes at once and shows no question.
TEST_F(Deferred, ClosingUnchangedAsksNothing) {
    EXPECT_TRUE(protocol->Cancel().close);
    EXPECT_TRUE(prompter.Shown().empty());
}

// Only the two edited rows reach the chip. Each write is followed immediately by a single read of
// the same register, so the copy takes the chip's value.
TEST_F(Deferred, OkWritesOnlyChangedRegistersEachReadBack) {
    model->SetText(RowOf("Local Space0 Remap"), "00000010");
    model->SetText(RowOf("DM->PCI Range"), "FFFF0000");
    EXPECT_TRUE(protocol->Ok().close);
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(A4, 10)", "QivRegisterRead(A4)", "QivRegisterWrite(C8, FFFF0000)",
                                     "QivRegisterRead(C8)"));
}

// The simulator refuses writes to 8C. Of the four edited rows, 80 and 84 are written before the
// failure, and 90 is never reached.
TEST_F(Deferred, AWriteBackFailingOnTheThirdRegisterKeepsTheFirstTwo) {
    sim->failWrites = {0x8C};
    model->SetText(RowOf("Device Initialization"), "00000020");
    model->SetText(RowOf("Local Bus Control"), "00000001");
    model->SetText(RowOf("Local Timers"), "00000101");
    model->SetText(RowOf("Local / DMA Arbitration"), "00000001");
    // The copy is captured before Ok so the test can show that the failed register's copy is left
    // untouched.
    const uint32_t oldTimers = model->CopyDword(RowOf("Local Timers"));
    const ViewAction action = protocol->Ok();
    EXPECT_FALSE(action.close);
    EXPECT_EQ(prompter.Shown().back(), "Qiv Local Configuration Registers Write Error!");
    // The copy holds what was read back, status bits of the chip included.
    EXPECT_EQ(Register(0x80) & 0xFF, 0x20u);
    EXPECT_EQ(Register(0x84), 0x1u);
    // The copy must equal the whole read-back register, not the typed 00000020.
    EXPECT_EQ(model->CopyDword(RowOf("Device Initialization")), Register(0x80));
    EXPECT_EQ(model->CopyDword(RowOf("Local Bus Control")), 0x1u);
    EXPECT_EQ(model->CopyDword(RowOf("Local Timers")), oldTimers);
    // Writing stops at the first failure, so 90 never receives the typed 1.
    EXPECT_NE(Register(0x90), 0x1u);
}

// Apply writes and re-reads but keeps the view open. The field then shows the copy, so "abc" comes
// back as eight upper-case digits, and Changed clears.
TEST_F(Deferred, ApplyWritesAndShowsTheCopyAgain) {
    model->SetText(RowOf("Expansion Rom Remap"), "abc");
    protocol->Apply();
    EXPECT_EQ(model->Text(RowOf("Expansion Rom Remap")), "00000ABC");
    EXPECT_FALSE(Protocol().Changed());
}

// Enter on any field runs OK. The empty Expansion Rom Remap field fails it, so focus moves there
// and nothing is written.
TEST_F(Deferred, EnterActsAsOk) {
    model->SetText(RowOf("Expansion Rom Remap"), "");
    EXPECT_EQ(protocol->EnterOnField(RowOf("Local Bus Timeout")).focusField, RowOf("Expansion Rom Remap"));
    EXPECT_TRUE(Calls().empty());
}

// Each enable box sets a bit in its own field's text only. For example, 12340000 becomes 12340001,
// and the timeout field ends as 00008000.
TEST_F(Deferred, EnableCheckBoxesChangeTheFieldNotTheChip) {
    const size_t remap = RowOf("Local Space1 Remap");
    model->SetText(remap, "12340000");
    protocol->ControlChosen(remap, 0, 1);
    EXPECT_EQ(model->Text(remap), "12340001");
    const size_t timeout = RowOf("Local Bus Timeout");
    protocol->ControlChosen(timeout, 0, 1);
    EXPECT_EQ(model->Text(timeout), "00008000");
    // The box follows the field when it loses the focus.
    model->SetText(remap, "0");
    protocol->FieldLeft(remap);
    EXPECT_EQ(model->ControlState(remap, 0), 0);
    EXPECT_TRUE(Calls().empty());
}

// A deferred view opens its details dialog without write mode. A returned value lands in the field
// as eight digits and marks the view changed, while nullopt leaves the view as it was.
TEST_F(Deferred, ADetailsDialogsValueGoesIntoTheFieldOnly) {
    const size_t row = RowOf("PCI Bus Control");
    const DetailsRequest request = protocol->OpenDetails(row);
    EXPECT_TRUE(request.open);
    EXPECT_FALSE(request.writeMode);
    protocol->DetailsClosed(row, 0x00010000);
    EXPECT_EQ(model->Text(row), "00010000");
    EXPECT_TRUE(Protocol().Changed());
    protocol->DetailsClosed(RowOf("Local Timers"), std::nullopt);
    EXPECT_TRUE(Calls().empty());
}

// With no access object installed, Refresh cannot read and shows this view's own error text.
TEST_F(Deferred, RefreshFailureShowsTheViewsMessage) {
    app->Context().m_pAccess = nullptr;
    protocol->Refresh();
    EXPECT_EQ(prompter.Shown().back(), "ERROR: Qiv LCR Read Error!");
}

// CPU registers, reached only through the board's monitor: a stand-in that keeps them.
class CpuRegisters : public CChipAccess {
public:
    // at() throws for an index of 70 or more, and the return of 1 is taken as success.
    int CpuRegisterRead(uint8_t index, uint32_t& value) override {
        value = registers.at(index);
        return 1;
    }
    // Each written index is recorded in call order, so the tests can check which registers were
    // written and in what order.
    int CpuRegisterWrite(uint8_t index, uint32_t value) override {
        writes.push_back(index);
        registers.at(index) = value;
        return 1;
    }
    std::array<uint32_t, 70> registers{};
    std::vector<int> writes;
};

class CpuView : public RegviewFixture {
protected:
    CpuView() : RegviewFixture(ChipQ620) {}
    void SetUp() override {
        app->Context().m_pAccess = &cpu;
        Open(23);
    }
    CpuRegisters cpu;
};

// R7 is edited before R5, yet the writes come 5 then 7, so the order follows the register index
// and not the order of editing. A single warning covers both writes.
TEST_F(CpuView, ChangesAreWrittenInIndexOrderAfterOneWarning) {
    model->SetText(RowOf("R7"), "7");
    model->SetText(RowOf("R5"), "5");
    prompter.Expect(PromptAnswer::Yes);
    EXPECT_TRUE(protocol->Ok().close);
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("Warning: It is dangerous to modify Q620 CPU registers!\n\nDo you want to continue?"));
    EXPECT_THAT(cpu.writes, ElementsAre(5, 7));
}

// Declining the warning skips every write, but OK still closes the view.
TEST_F(CpuView, NoToTheWarningWritesNothingAndStillCloses) {
    model->SetText(RowOf("R5"), "5");
    prompter.Expect(PromptAnswer::No);
    EXPECT_TRUE(protocol->Ok().close);
    EXPECT_TRUE(cpu.writes.empty());
}

// Rows 38 and 39 carry these labels in this order. Unlike view 21, Cancel here closes with a
// pending edit and asks nothing.
TEST_F(CpuView, TheIndexOrderIsTheMonitorsAndCancelDoesNotAsk) {
    EXPECT_EQ(model->Row(38).label, "DBSR");
    EXPECT_EQ(model->Row(39).label, "DCCR");
    model->SetText(RowOf("R5"), "5");
    EXPECT_TRUE(protocol->Cancel().close);
    EXPECT_TRUE(prompter.Shown().empty());
}

}  // namespace
