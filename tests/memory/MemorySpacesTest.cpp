// Which spaces the window offers in PCI mode, and the serial-mode address limit.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/TarvikApp.h"
#include "memory/MemoryWindowModel.h"
#include "memory/SerialAddressLimit.h"
#include "sim/SimQivApi.h"
#include "support/RecordingQivApi.h"
#include "support/ScriptedPrompter.h"

namespace {

// The simulator with some base addresses reported unmapped and, on request,
// no DMA scratch buffer.
class SparseWindows : public RecordingQivApi {
public:
    // Base addresses whose index is in the set read as 0 after the inner call, and the inner
    // status is returned unchanged. When buffer is false, the common buffer query answers
    // kSimNotSupported without reaching the inner API.
    SparseWindows(QivApi& inner, std::set<size_t> unmapped, bool buffer)
        : RecordingQivApi(inner), m_unmapped(std::move(unmapped)), m_buffer(buffer) {}
    int QivPciBaseAddressesGet(QivHandle handle, uint32_t addresses[6]) override {
        const int status = RecordingQivApi::QivPciBaseAddressesGet(handle, addresses);
        // Each index in the set must be below 6, the size of the addresses array.
        for (size_t bar : m_unmapped) addresses[bar] = 0;
        return status;
    }
    int QivPciCommonBufferGet(QivHandle handle, QivCommonBuffer& buffer) override {
        return m_buffer ? RecordingQivApi::QivPciCommonBufferGet(handle, buffer) : kSimNotSupported;
    }

private:
    std::set<size_t> m_unmapped;
    bool m_buffer;
};

// A 6275 shows s0 to s3 in base addresses 2 to 5.
class SpacesTest : public ::testing::Test {
protected:
    // The app starts with a configuration path that does not exist. The prompter is cleared
    // afterwards so only the window's messages count, and the model is made last so it sees the
    // base addresses as reported.
    void Start(std::set<size_t> unmapped, bool buffer) {
        app = std::make_unique<CTarvikApp>(std::make_unique<SparseWindows>(sim, std::move(unmapped), buffer), prompter,
                                           std::make_unique<RecordingSleeper>());
        app->Startup("/nonexistent/Tarvik.qiv");
        prompter.Clear();
        model = std::make_unique<MemoryWindowModel>(app->Context());
    }
    // Spaces come out in kMemorySpaces order, so the vector comparisons below depend on that
    // order.
    std::vector<MemorySpace> Enabled() const {
        std::vector<MemorySpace> enabled;
        for (const MemorySpaceInfo& info : kMemorySpaces)
            if (model->SpaceEnabled(info.space)) enabled.push_back(info.space);
        return enabled;
    }

    ScriptedPrompter prompter;
    // The bus holds one 6275.
    SimQivApi sim{SimBus::ForChips(std::vector<ChipType>{Chip6275})};
    std::unique_ptr<CTarvikApp> app;
    std::unique_ptr<MemoryWindowModel> model;
};

TEST_F(SpacesTest, OnlyMappedSpacesAreOfferedAndTheFirstIsChosen) {
    // With base addresses 2, 3 and 5 unmapped, only base address 4 remains, which is S2 by the
    // comment above.
    Start({2, 3, 5}, false);
    EXPECT_EQ(Enabled(), std::vector<MemorySpace>{MemorySpace::S2});
    EXPECT_EQ(model->Space(), MemorySpace::S2);
    EXPECT_EQ(model->OffsetCaption(), "Offset from S2");
    // Selecting a disabled space is ignored instead of refused with a message.
    model->SelectSpace(MemorySpace::S0);  // disabled: nothing changes
    EXPECT_EQ(model->Space(), MemorySpace::S2);
}

// With everything mapped, S0 is the first enabled space and is chosen at start. A selected DMA
// buffer is named in full in the caption.
TEST_F(SpacesTest, ChoosingASpaceNamesItInTheCaption) {
    Start({}, true);
    EXPECT_EQ(model->Space(), MemorySpace::S0);
    ASSERT_TRUE(model->SpaceEnabled(MemorySpace::DmaBuffer));
    const std::pair<MemorySpace, const char*> cases[] = {
        {MemorySpace::DmaBuffer, "Offset from DMA Buffer"},
        {MemorySpace::S0, "Offset from S0"},
    };
    for (const auto& [space, caption] : cases) {
        model->SelectSpace(space);
        EXPECT_EQ(model->Space(), space);
        EXPECT_EQ(model->OffsetCaption(), caption);
    }
}

// The initial choice names the DMA buffer "DmaBuf", while SelectSpace names it "DMA Buffer".
TEST_F(SpacesTest, OpeningOnTheDmaBufferUsesItsShortName) {
    Start({2, 3, 4, 5}, true);
    EXPECT_EQ(model->Space(), MemorySpace::DmaBuffer);
    EXPECT_EQ(model->OffsetCaption(), "Offset from DmaBuf");
}

// With no space enabled, Space() tests false. Each action still returns true after showing the
// same message, and nothing is read.
TEST_F(SpacesTest, WithoutSpacesEveryActionSaysSo) {
    Start({2, 3, 4, 5}, false);
    EXPECT_TRUE(Enabled().empty());
    EXPECT_FALSE(model->Space());
    EXPECT_TRUE(model->ReadBlock());
    EXPECT_TRUE(model->WriteBlock());
    EXPECT_TRUE(model->Fill({FillMode::Sequential, 0, 1, 0x10, {}}));
    EXPECT_EQ(prompter.Shown(), std::vector<std::string>(3, "No memory spaces are enabled"));
    EXPECT_TRUE(model->Lines().empty());
}

// For both Q620 IDs the last allowed address is 0x01FFFEFF and 0x01FFFF00 is refused. Other IDs
// allow even 0xFFFFFFFF.
TEST(SerialAddressLimit, OnlyQ620BoardsAreLimited) {
    for (uint32_t q620 : {0x0620u, 0xA620u}) {  // the chip's own ID and its reference board's
        EXPECT_TRUE(SerialAddressAllowed(q620, 0x01FFFEFF)) << q620;
        EXPECT_FALSE(SerialAddressAllowed(q620, 0x01FFFF00)) << q620;
    }
    for (uint32_t other : {0x6273u, 0xA273u}) EXPECT_TRUE(SerialAddressAllowed(other, 0xFFFFFFFF)) << other;
}

}  // namespace
