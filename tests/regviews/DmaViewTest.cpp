// The DMA views over the simulated chips: the command/status bytes decoded,
// the transfer buttons, and transfers that move data and can be aborted.

#include "RegviewFixture.h"
#include "regviews/BitFieldModel.h"
#include "regviews/DeferredProtocol.h"
#include "regviews/RegisterText.h"
#include "regviews/hooks/DmaStatus.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// The local RAM address that PrepareCopy fills and that channel 0 copies from.
constexpr uint32_t kLocalSource = 0x1000;
constexpr uint32_t kLocalToPci = 0x8;  // descriptor pointer: direction

TEST(DmaStatusText, FollowsDoneAndEnableWithEachChannelsWording) {
    struct Case {
        uint32_t byte;
        std::string channel0, channel1;
    };
    // Channel 0's wording for 11 and 10 has a space before the newline that channel 1's lacks. The
    // other two bytes read the same on both channels.
    const Case cases[] = {
        {0x11, "Transfer \n  Complete / Ready", "Transfer\n  Complete / Ready"},
        {0x10, "Channel \n  Disabled", "Channel\n  Disabled"},
        {0x01, "Transfer\n  in Progress", "Transfer\n  in Progress"},
        {0x0E, "Channel\n  Paused", "Channel\n  Paused"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hooks::Channel0StatusText(c.byte), c.channel0) << c.byte;
        EXPECT_EQ(hooks::Channel1StatusText(c.byte), c.channel1) << c.byte;
    }
}

// Opens view 12 on a simulated 6273, which is a write-through view, so control choices reach the
// chip directly.
class BridgeDma : public RegviewFixture {
protected:
    BridgeDma() : RegviewFixture(Chip6273) {}
    void SetUp() override { Open(12); }

    // Picks the Command/Status row of the given channel among rows sharing that label.
    size_t Command(size_t channel) { return RowOf("Command/Status", channel); }
    // Channel 0 set up to copy `bytes` of local RAM into the scratch buffer.
    void PrepareCopy(uint32_t bytes) {
        // Each source byte is i*7+1 truncated to eight bits, so neighbouring bytes differ.
        for (uint32_t i = 0; i < bytes; ++i) Board().Ram().SetByte(kLocalSource + i, static_cast<uint8_t>(i * 7 + 1));
        // The registers are set on the chip and then loaded by Refresh. ForgetCalls leaves only
        // the calls made by the next button.
        SetRegister(0x84, Board().CommonBufferPhysicalAddress());
        SetRegister(0x88, kLocalSource);
        SetRegister(0x8C, bytes);
        SetRegister(0x90, kLocalToPci);
        protocol->Refresh();
        protocol->ControlChosen(Command(0), 0, 1);  // "Data Transfer Enable"
        ForgetCalls();
    }
    bool Copied(uint32_t at) { return Board().CommonBuffer().Byte(at) == Board().Ram().Byte(kLocalSource + at); }
    // Finds a control by label, and on a miss records a failure and returns 0.
    size_t ControlIndex(size_t row, std::string_view label) {
        const auto& controls = model->Row(row).controls;
        for (size_t c = 0; c < controls.size(); ++c)
            if (controls[c].label == label) return c;
        ADD_FAILURE() << "no control " << label;
        return 0;
    }
    void Press(size_t channel, std::string_view button) {
        protocol->ControlChosen(Command(channel), ControlIndex(Command(channel), button), 1);
    }
};

TEST_F(BridgeDma, AStartedTransferCopiesLocalRamIntoTheScratchBuffer) {
    PrepareCopy(0x80);
    Press(0, "Start Transfer");
    // Start writes 1013 to A8, followed by one bulk re-read of the group.
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(A8, 1013)", "QivRegisterReadAll(80, 40)"));
    for (uint32_t at = 0; at < 0x80; ++at) EXPECT_TRUE(Copied(at)) << at;
    EXPECT_EQ(model->ControlText(Command(0), ControlIndex(Command(0), "Register Value")), "Transfer \n  Complete / Ready");
}

// 8000 bytes are too many to finish at once, so the status still shows in progress when Abort is
// pressed.
TEST_F(BridgeDma, AbortStopsATransferInProgress) {
    constexpr uint32_t kBytes = 0x8000;
    PrepareCopy(kBytes);
    Press(0, "Start Transfer");
    EXPECT_EQ(model->ControlText(Command(0), ControlIndex(Command(0), "Register Value")), "Transfer\n  in Progress");
    Press(0, "Abort Transfer");
    for (int i = 0; i < 200; ++i) Register(0x80);  // time passes
    EXPECT_TRUE(Copied(0));
    // The last byte is still zero, so the abort stopped the copy before it finished.
    EXPECT_EQ(Board().CommonBuffer().Byte(kBytes - 1), 0);
    EXPECT_FALSE(Board().Chip().Dma().Running(0));
}

TEST_F(BridgeDma, StartingChannel1KeepsEveryOtherBitAsLoaded) {
    SetRegister(0xA8, 0x1);  // channel 0 enabled
    protocol->Refresh();
    ForgetCalls();
    // With A8 set to 1, the channel 0 field shows 11.
    EXPECT_EQ(model->Text(Command(0)), "11");
    Press(1, "Start Transfer");
    // The written value keeps the loaded 11 in its low byte rather than rebuilding it.
    EXPECT_EQ(Calls().front(), "QivRegisterWrite(A8, 1211)");
}

TEST_F(BridgeDma, ClearInterruptClearsTheDoneInterrupt) {
    PrepareCopy(0x10);
    SetRegister(0x80, 1u << 10);  // interrupt when done
    Press(0, "Start Transfer");
    // Bit 21 of 68 is set by the finished transfer, and Clear Interrupt clears it.
    EXPECT_NE(Register(0x68) & (1u << 21), 0u);
    Press(0, "Clear Interrupt");
    EXPECT_EQ(Register(0x68) & (1u << 21), 0u);
}

TEST_F(BridgeDma, TheDualAddressIndicatorsShowA32BitChannelAndIgnoreClicks) {
    const size_t dual0 = RowOf("DMA 0 PCI Dual Address");
    // The indicator shows 1 on the default register. A click makes no call and leaves it as it
    // was, and only a refresh after B8 changes it.
    EXPECT_EQ(model->ControlState(dual0, 0), 1);
    protocol->ControlChosen(dual0, 0, 0);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(model->ControlState(dual0, 0), 1);
    SetRegister(0xB8, 0x1);
    protocol->Refresh();
    EXPECT_EQ(model->ControlState(RowOf("DMA 1 PCI Dual Address"), 0), 0);
}

TEST_F(BridgeDma, DialogsAreTitledAfterTheirChannelInEachMode) {
    // The title carries the channel's register offset, and the offset differs between PCI and
    // serial mode.
    EXPECT_EQ(model->DialogTitle(RowOf("Mode", 1)), "DMA Channel 1 (94h)");
    EXPECT_EQ(model->DialogTitle(RowOf("Descriptor Pointer", 0)), "CH0 Descriptor Pointer");
    app->Context().m_mode = ModeSerial;
    EXPECT_EQ(model->DialogTitle(RowOf("Mode", 0)), "DMA Channel 0 (100h)");
}

TEST_F(BridgeDma, AChannelModeOf32BitsIsWrittenAs11) {
    // The low bits 2 of 402 decode as "32 bits". Accept in write mode puts them back as 3, so
    // 00000403 lands at 80.
    BitFieldModel dialog(*FindDialogLayout(DialogId::ChannelMode6271), 0x00000402, app->Context(), {true, 0x80});
    EXPECT_EQ(dialog.Layout().fields[0].choices[static_cast<size_t>(dialog.Choice(0))].label, "32 bits");
    EXPECT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(Register(0x80), 0x00000403u);
}

TEST_F(BridgeDma, TheDescriptorPointerIsRebuiltFromItsControlsAndAddress) {
    // 1235 shows its address as 00001230, with the low four bits kept in the controls. With the
    // address set to ABCD0 and the direction set, the low nibble becomes 5|8 = D, giving 000ABCDD.
    BitFieldModel dialog(*FindDialogLayout(DialogId::DescriptorPointer), 0x00001235, app->Context(), {true, 0x90});
    EXPECT_EQ(dialog.Text(4), "00001230");
    dialog.SetText(4, "ABCD0");
    dialog.Choose(3, 0);  // "Local to PCI"
    EXPECT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(Register(0x90), 0x000ABCDDu);
    // An address that is not hex keeps the dialog open on field 4 and shows no message.
    dialog.SetText(4, "XYZ");
    EXPECT_EQ(dialog.Accept().focusField, 4u);
    EXPECT_TRUE(prompter.Shown().empty());  // refused without a message
}

// Opens the Q620 DMA view 20, a deferred view. The constants index the controls of a
// Command/Status row.
class Q620Dma : public RegviewFixture {
protected:
    Q620Dma() : RegviewFixture(ChipQ620) {}
    void SetUp() override { Open(20); }
    DeferredProtocol& Protocol() { return static_cast<DeferredProtocol&>(*protocol); }
    size_t Command(std::string_view label) { return RowOf(label); }
    static constexpr size_t kEnable = 0, kStart = 2, kAbort = 3;
};

// A start bit the chip reports counts as a change even without edits. Answering Yes writes all
// three command registers, and 13 at 224 goes back as 11.
TEST_F(Q620Dma, ALoadedStartIsWithdrawnOnClosingEvenWithoutEdits) {
    Board().Chip().SetRegister(0x224, 0x13);  // started, as the chip reported it
    protocol->Refresh();
    ForgetCalls();
    EXPECT_TRUE(Protocol().Changed());
    prompter.Expect(PromptAnswer::Yes);
    EXPECT_TRUE(protocol->Cancel().close);
    EXPECT_THAT(Calls(), Contains("QivRegisterWrite(224, 11)"));
    EXPECT_EQ(Calls().front(), "QivRegisterWrite(204, 10)");  // all three, changed or not
}

TEST_F(Q620Dma, TheEnableWaitsForTheWriteBack) {
    const size_t command = Command("Command/Status(204h)");
    // On this deferred view, the enable box only changes the field. The enable bit reaches 204
    // when OK writes it back.
    protocol->ControlChosen(command, kEnable, 1);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Protocol().Changed());
    EXPECT_TRUE(protocol->Ok().close);
    EXPECT_EQ(Register(0x204) & 0x1, 0x1u);
}

TEST_F(Q620Dma, StartWritesTheChannelThenStartsItAndChannel2CopiesLocalMemory) {
    for (uint32_t i = 0; i < 0x20; ++i) Board().Ram().SetByte(0x2000 + i, static_cast<uint8_t>(0xA0 + i));
    model->SetText(RowOf("Transfer Byte Count"), "20");
    model->SetText(RowOf("Source Address"), "2000");
    model->SetText(RowOf("Destination Address"), "3000");
    model->SetText(RowOf("Transfer Count"), "40");  // channel 0: not written by channel 2's Start
    const size_t command = Command("Command/Status(244)");
    protocol->ControlChosen(command, kEnable, 1);
    protocol->ControlChosen(command, kStart, 1);
    // Start writes channel 2's own edited rows, each followed by its read-back, then 13 to 244,
    // then one bulk re-read. Channel 0's Transfer Count is left pending.
    EXPECT_THAT(Calls(), ElementsAre("QivRegisterWrite(248, 20)", "QivRegisterRead(248)", "QivRegisterWrite(24C, 2000)",
                                     "QivRegisterRead(24C)", "QivRegisterWrite(250, 3000)", "QivRegisterRead(250)",
                                     "QivRegisterWrite(244, 13)", "QivRegisterReadAll(200, 54)"));
    for (uint32_t i = 0; i < 0x20; ++i) EXPECT_EQ(Board().Ram().Byte(0x3000 + i), 0xA0 + i);
    EXPECT_EQ(model->ControlState(command, 1), 1);  // "DMA Done/Ready"
}

TEST_F(Q620Dma, AStartWhoseRegistersCannotBeWrittenDoesNotStart) {
    // The failing write on 208 must stop Start: no call may touch 204.
    sim->failWrites = {0x208};
    model->SetText(RowOf("Transfer Count"), "40");
    protocol->ControlChosen(Command("Command/Status(204h)"), kStart, 1);
    // After the access layer's own message.
    EXPECT_EQ(prompter.Shown().back(), "Writing to DMA Channel 0 Registers failed");
    for (const std::string& call : Calls()) EXPECT_EQ(call.find("(204"), std::string::npos) << call;
}

TEST_F(Q620Dma, AbortWithdrawsTheEnable) {
    // With 204 at 1, Abort writes 14, which drops the enable bit.
    SetRegister(0x204, 0x1);
    protocol->Refresh();
    ForgetCalls();
    protocol->ControlChosen(Command("Command/Status(204h)"), kAbort, 1);
    EXPECT_EQ(Calls().front(), "QivRegisterWrite(204, 14)");
}

TEST_F(Q620Dma, AThresholdRefusesANonHexDigitAndRebuildsFromItsFourFieldsAlone) {
    // The threshold opens at FFFF0000 without write mode, so Accept makes no chip call.
    BitFieldModel dialog(*FindDialogLayout(DialogId::Ch1Threshold), 0xFFFF0000, app->Context());
    EXPECT_EQ(dialog.Title(), "CH1 Threshold");
    dialog.SetText(0, "G");
    EXPECT_EQ(dialog.Accept().focusField, 0u);
    EXPECT_THAT(prompter.Shown(), ElementsAre(std::string(kNonHexMessage)));
    // Fields 0 to 3 take the digits 1 to 4 as nibbles from the lowest up, giving 4321. The upper
    // FFFF the dialog was opened with is not kept.
    for (size_t field = 0; field < 4; ++field) dialog.SetText(field, std::to_string(field + 1));
    EXPECT_TRUE(dialog.Accept().accepted);
    EXPECT_EQ(dialog.Value(), 0x00004321u);
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
