// The PCI configuration views: fields as parts of configuration dwords, and
// the status bits writing 1 clears, on the simulated chips, which honour them
// as PCI hardware does.

#include "RegviewFixture.h"
#include "regviews/DeferredProtocol.h"
#include "regviews/RegisterText.h"

namespace {

using ::testing::ElementsAre;

constexpr uint32_t kHotSwap6273 = 0x48;
constexpr uint32_t kPowerCsr = 0x44;
constexpr uint32_t kInsertion = 0x00800000;  // hot-swap control/status bit 7
constexpr uint32_t kRemoval = 0x00400000;    // bit 6
constexpr uint32_t kLed = 0x00080000;        // bit 3
constexpr uint32_t kPmeStatus = 0x8000;

class BridgePci : public RegviewFixture {
protected:
    BridgePci() : RegviewFixture(Chip6273) {}
    void SetUp() override { Open(10); }
    void Reopen() {
        protocol->Refresh();
        ForgetCalls();
    }
    void Commit(std::string_view label, std::string text) {
        model->SetText(RowOf(label), std::move(text));
        protocol->FieldLeft(RowOf(label));
    }
};

TEST_F(BridgePci, ClearingOneHotSwapStatusBitClearsOnlyThatBit) {
    Config().Set(kHotSwap6273, Config().Read(kHotSwap6273) | kInsertion | kRemoval | kLed);
    Reopen();
    EXPECT_EQ(model->Text(RowOf("HS Control/Status")), "C8");
    Commit("HS Control/Status", "48");  // insertion turned off
    // Written inverted: the insertion bit as 1, the removal bit left as shown as 0.
    EXPECT_THAT(Calls(), ElementsAre(ConfigCall("QivPciConfigRegisterWrite", "48, 884C06")));
    EXPECT_EQ(Config().Read(kHotSwap6273) & 0x00FF0000, kRemoval | kLed);
}

TEST_F(BridgePci, OtherFieldsOfTheHotSwapDwordLeaveItsStatusAlone) {
    Config().Set(kHotSwap6273, Config().Read(kHotSwap6273) | kInsertion);
    Reopen();
    Commit("HS Control/Status", "88");  // the LED on, the status as shown
    Commit("Hot Swap ID", "07");
    EXPECT_EQ(Config().Read(kHotSwap6273) & 0x00FF0000, kInsertion | kLed);
}

// The field shows the whole dword and writes bits 15:0 of the entry; the
// PME status goes out as entered where the entry changed it and as 0 where it
// did not, so no commit clears a status the user left alone.
TEST_F(BridgePci, PowerManagementWritesTheLowHalfAndClearsNoUntouchedStatus) {
    struct Case {
        uint32_t loaded;
        std::string entry;
        std::string written;
    };
    for (const Case& c : {
             Case{0xABCD8000, "00000003", "44, ABCD0003"},  // status turned off: written as entered
             Case{0xABCD8000, "ABCD8003", "44, ABCD0003"},  // status left as shown: written as 0
             Case{0xABCD8000, "ABCD8000", "44, ABCD0000"},  // unchanged, written all the same
             Case{0xABCD0000, "8003", "44, ABCD8003"},      // status turned on: written as entered
         }) {
        SCOPED_TRACE(c.entry);
        Config().Set(kPowerCsr, c.loaded);
        Reopen();
        EXPECT_EQ(model->Text(RowOf("Power Mgmt\nControl.Status")), Hex(c.loaded, 8));
        Commit("Power Mgmt\nControl.Status", c.entry);
        EXPECT_THAT(Calls(), ElementsAre(ConfigCall("QivPciConfigRegisterWrite", c.written)));
        EXPECT_EQ(Config().Read(kPowerCsr) & kPmeStatus, c.loaded & kPmeStatus) << "the chip's status stays";
    }
}

// Committing the command writes the status half of its dword too: the error
// reports there go out as 0, so the chip keeps them for the user to see.
TEST_F(BridgePci, CommittingTheCommandKeepsTheStatusErrorReports) {
    constexpr uint32_t kMasterAbort = 0x20000000;
    constexpr uint32_t kParityError = 0x80000000;
    Config().Set(0x04, (Config().Read(0x04) & 0xFFFF) | kMasterAbort | kParityError);
    Reopen();
    Commit("Command", "0003");
    Commit("Status", model->Text(RowOf("Status")));
    EXPECT_EQ(Config().Read(0x04) & (kMasterAbort | kParityError), kMasterAbort | kParityError);
    EXPECT_EQ(Config().Read(0x04) & 0xFFFF, 0x3u);
}

TEST_F(BridgePci, VpdAddressKeepsTheFlagBitsAboveIt) {
    Config().Set(0x4C, 0xF0000003);
    Reopen();
    EXPECT_EQ(model->Text(RowOf("VPD Address")), "F000");
    Commit("VPD Address", "1ABC");
    EXPECT_THAT(Calls(), ElementsAre(ConfigCall("QivPciConfigRegisterWrite", "4C, FABC0003")));
}

// A configuration field is written whether or not its value changed: each
// editable field of both bridges' views, left as shown, writes its dword once.
struct BridgePciView {
    ChipType chip;
    int viewNumber;
};

class EveryBridgePciField : public RegviewFixture, public ::testing::WithParamInterface<BridgePciView> {
protected:
    EveryBridgePciField() : RegviewFixture(GetParam().chip) {}
};

TEST_P(EveryBridgePciField, LeftAsShownWritesItsDwordOnce) {
    Open(GetParam().viewNumber);
    for (size_t row = 0; row < model->RowCount(); ++row) {
        if (!model->Editable(row)) continue;
        SCOPED_TRACE(std::string(model->Row(row).label));
        ForgetCalls();
        protocol->FieldLeft(row);
        const uint32_t offset = model->Row(row).offset;
        const uint32_t written = model->CopyDword(row) ^ model->ClearedByOne(offset);
        EXPECT_THAT(Calls(), ElementsAre(ConfigCall("QivPciConfigRegisterWrite", Hex(offset, 1) + ", " + Hex(written, 1))));
    }
}

INSTANTIATE_TEST_SUITE_P(Views, EveryBridgePciField,
                         ::testing::Values(BridgePciView{Chip6271, 5}, BridgePciView{Chip6273, 10}),
                         [](const auto& test) { return "View" + std::to_string(test.param.viewNumber); });

TEST_F(BridgePci, APartFieldReplacesOnlyItsBitsAndTheImageKeepsEachCommit) {
    const uint32_t before = Config().Read(0x2C);
    Commit("SubSystem ID", "1234");
    EXPECT_THAT(Calls(), ElementsAre(ConfigCall("QivPciConfigRegisterWrite", "2C, " + Hex(0x12340000 | (before & 0xFFFF), 1))));
    // Command then status, as Tab moves through them: the new command stays.
    Commit("Command", "0003");
    Commit("Status", model->Text(RowOf("Status")));
    EXPECT_EQ(Config().Read(0x04) & 0xFFFF, 0x3u);
}

TEST_F(BridgePci, BaseAddressDecodeIsShownAndCannotBeClicked) {
    Config().Define({0x1C, 0x0000000C, 0xFFFFFFF0});
    Config().Define({0x18, 0x00000006, 0xFFFFFFF0});
    Reopen();
    const size_t bar3 = RowOf("Base Address 3");
    EXPECT_EQ(model->ControlState(bar3, 0), 0);  // I/O
    EXPECT_EQ(model->ControlState(bar3, 1), 2);  // "64"
    EXPECT_EQ(model->ControlState(bar3, 2), 1);  // prefetchable
    EXPECT_EQ(model->ControlState(RowOf("Base Address 2"), 1), -1);
    protocol->ControlChosen(bar3, 0, 1);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(BridgePci, CapabilityDialogsCommitTheirValue) {
    const size_t caps = RowOf("Power Mgmt\nCapabilities");
    const uint32_t before = Config().Read(0x40);
    const DetailsRequest request = protocol->OpenDetails(caps);
    EXPECT_FALSE(request.writeMode);
    protocol->DetailsClosed(caps, 0x0602);
    EXPECT_EQ(Calls().front(), ConfigCall("QivPciConfigRegisterWrite", "40, " + Hex(0x06020000 | (before & 0xFFFF), 1)));
}

TEST_F(BridgePci, APowerDialogWhoseWriteFailsSaysSoAndKeepsTheOldValue) {
    const size_t csr = RowOf("Power Mgmt\nControl.Status");
    app->Context().m_pAccess = nullptr;  // every access fails
    protocol->DetailsClosed(csr, 0x3);
    EXPECT_THAT(prompter.Shown(), ElementsAre("PCI Configuration Register Write Failed"));
    EXPECT_EQ(model->Text(csr), "0000");
}

class DeferredPci : public RegviewFixture {
protected:
    explicit DeferredPci(ChipType chip = ChipQ620) : RegviewFixture(chip) {}
    void SetUp() override { Open(22); }
    DeferredProtocol& Protocol() { return static_cast<DeferredProtocol&>(*protocol); }
};

TEST_F(DeferredPci, AChangedPowerStateLeavesTheShownPmeStatusSet) {
    Config().Set(kPowerCsr, kPmeStatus);
    protocol->Refresh();
    ForgetCalls();
    const size_t csr = RowOf("Power Mgmt\nControl.Status");
    model->SetText(csr, "00008002");
    protocol->Apply();
    EXPECT_THAT(Calls(), ElementsAre(ConfigCall("QivPciConfigRegisterWrite", "44, 2"), ConfigCall("QivPciConfigRegisterRead", "44")));
    EXPECT_EQ(Config().Read(kPowerCsr), kPmeStatus | 0x2);
    EXPECT_EQ(model->Text(csr), "00008002");
    // Turned from 1 to 0 by the user: written as 1, which clears it.
    model->SetText(csr, "00000002");
    protocol->Apply();
    EXPECT_EQ(Config().Read(kPowerCsr), 0x2u);
}

TEST_F(DeferredPci, TheHotSwapStatusIsWrittenInvertedAtItsDword) {
    Config().Set(0x54, Config().Read(0x54) | kInsertion);
    protocol->Refresh();
    ForgetCalls();
    model->SetText(RowOf("HS Control/Status"), "08");  // insertion cleared, LED on
    EXPECT_TRUE(protocol->Ok().close);
    EXPECT_EQ(Config().Read(0x54) & 0x00FF0000, kLed);
}

TEST_F(DeferredPci, BaseAddressDialogsAreTitledAfterTheirAddress) {
    const size_t bar2 = RowOf("Base Address 2");
    EXPECT_EQ(FindDialogLayout(model->Row(bar2).dialog)->title, "PCI Base Address 2");
    EXPECT_EQ(FindDialogLayout(model->Row(bar2).dialog)->fields[3].label, "Local Space 2");
    const DetailsRequest request = protocol->OpenDetails(bar2);
    EXPECT_TRUE(request.open);
    EXPECT_FALSE(request.writeMode);
}

class Deferred6275Pci : public DeferredPci {
protected:
    Deferred6275Pci() : DeferredPci(Chip6275) {}
    void SetUp() override { Open(25); }
};

TEST_F(Deferred6275Pci, WriteBackEndsAtTheVpdData) {
    for (size_t row = 0; row < model->RowCount(); ++row)
        if (model->Editable(row))
            model->SetText(row, Hex(~model->CopyValue(row) & FieldMask(0, model->Row(row).part.bits), model->Row(row).digits));
    protocol->Apply();
    for (const std::string& call : Calls()) EXPECT_EQ(call.find("(54"), std::string::npos) << call;
    EXPECT_EQ(FindDialogLayout(model->Row(RowOf("Base Address 0")).dialog)->title, "PCI Base Address 0");
}

}  // namespace
