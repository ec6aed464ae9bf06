// Every Details and "->" button of the local configuration and run-time
// views opens its dialog on the simulator, and OK reaches the chip as the
// view's protocol says: a write-through view's dialog over a whole register
// writes it itself, a byte's dialog hands the byte back for the view to
// merge, and a deferred view's dialog only changes the field.

#include "RegviewFixture.h"
#include "regviews/BitFieldModel.h"
#include "regviews/RegisterText.h"

namespace {

using ::testing::ElementsAre;

std::string WriteCall(uint32_t offset, uint32_t value) {
    return "QivRegisterWrite(" + Hex(offset, 1) + ", " + Hex(value, 1) + ")";
}

// Changes the first box the user may change, so OK has something to write.
void ChangeSomething(BitFieldModel& dialog) {
    for (size_t i = 0; i < dialog.FieldCount(); ++i) {
        const FieldKind kind = dialog.Field(i).kind;
        if ((kind == FieldKind::Check || kind == FieldKind::InvertedCheck) && !dialog.Fixed(i)) {
            dialog.Click(i);
            return;
        }
    }
}

class DetailButtons : public RegviewFixture, public ::testing::WithParamInterface<int> {
protected:
    DetailButtons() : RegviewFixture(FindRegisterGroup(GetParam())->chip) {}
};

TEST_P(DetailButtons, OpenTheirDialogAndOkReachesTheChipAsTheProtocolSays) {
    Open(GetParam());
    const bool writeThrough = model->Group().protocol == EditProtocol::WriteThrough;
    size_t dialogs = 0;
    for (size_t row = 0; row < model->RowCount(); ++row) {
        const RegisterRow& r = model->Row(row);
        if (r.dialog == DialogId::None) continue;
        SCOPED_TRACE(std::string(r.label));
        const DialogLayout* layout = FindDialogLayout(r.dialog);
        ASSERT_NE(layout, nullptr);
        ++dialogs;

        ForgetCalls();
        const DetailsRequest request = protocol->OpenDetails(row);
        ASSERT_TRUE(request.open);
        EXPECT_EQ(request.value, model->CopyValue(row));
        EXPECT_EQ(request.writeMode, writeThrough && r.part.Whole());
        BitFieldModel dialog(*layout, request.value, app->Context(), {request.writeMode, request.offset});
        ChangeSomething(dialog);
        const DialogOutcome outcome = dialog.Accept();
        if (layout->displayOnly) {
            EXPECT_FALSE(outcome.accepted);
            protocol->DetailsClosed(row, std::nullopt);
            EXPECT_TRUE(Calls().empty());
            continue;
        }
        ASSERT_TRUE(outcome.accepted);
        const uint32_t value = dialog.Value();
        EXPECT_NE(value, request.value);
        if (request.writeMode) {
            EXPECT_THAT(Calls(), ElementsAre(WriteCall(r.offset, value)));
        } else {
            EXPECT_TRUE(Calls().empty());
        }

        const uint32_t dword = model->CopyDword(row);
        ForgetCalls();
        protocol->DetailsClosed(row, value);
        if (!writeThrough) {
            EXPECT_TRUE(Calls().empty());
            EXPECT_EQ(model->Text(row), Hex(value, r.digits));
        } else if (!request.writeMode) {
            ASSERT_FALSE(Calls().empty());
            EXPECT_EQ(Calls().front(), WriteCall(r.offset, r.part.Into(dword, value)));
        } else {
            EXPECT_EQ(Calls().size(), model->Group().loads.size()) << "only the re-read";
        }
    }
    EXPECT_GT(dialogs, 0u);
}

INSTANTIATE_TEST_SUITE_P(LocalAndRunTimeViews, DetailButtons, ::testing::Values(3, 6, 9, 11, 17, 21, 28, 30),
                         [](const auto& testInfo) { return "View" + std::to_string(testInfo.param); });

}  // namespace
