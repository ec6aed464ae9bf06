/*
 * Tests the device-selection list on five scanned boards: four known chips and one unsupported
 * board with vendor 0x10B5 on bus 0. The model builds six-column rows, keeps a marked row that
 * keys and Mark move, reports the chip radio button for the marked row, and opens the marked
 * device on Select.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/DeviceSelectModel.h"

namespace {

class DeviceSelect : public ::testing::Test {
protected:
    DeviceSelect() : f(Boards()) { f.Start(); }
    static std::vector<FakeBoardsApi::Board> Boards() {
        auto boards = AppFixture::FourBoards();
        auto unknown = FakeBoardsApi::MakeBoard(ChipNone, 0x1234, 0, 0x10B5);
        unknown.location.busNumber = 0;
        boards.push_back(unknown);
        return boards;
    }
    AppFixture f;
};

// Once the first scanned device has a property record and MatchProperties has run, row 0 shows
// user-defined properties. A board on bus 0 shows "--" for its location. When m_propPath is set,
// that column shows its file name.
TEST_F(DeviceSelect, RowsShowLocationIdsAndProperties) {
    DeviceContext& ctx = f.Ctx();
    ctx.m_propList.Append(*ctx.m_scanList.At(0));
    f.app->Doc().MatchProperties();
    const CDeviceSelectModel model(ctx);
    ASSERT_EQ(model.Rows().size(), 5u);
    EXPECT_EQ(model.Rows()[0], (std::array<std::string, 6>{"   ", "0x01", "0x03", "0xA273", "0x5E2D",
                                                           "User Defined Properties"}));
    EXPECT_EQ(model.Rows()[1][5], "Default Properties");
    EXPECT_EQ(model.Rows()[4], (std::array<std::string, 6>{"   ", "--", "--", "0x1234", "0x10B5", "Not Supported"}));

    ctx.m_propPath = "/home/user/boards/Lab.qiv";
    EXPECT_EQ(CDeviceSelectModel(ctx).Rows()[0][5], "Lab.qiv");
}

TEST_F(DeviceSelect, KeysMoveTheMarkFromTheSelectedRow) {
    CDeviceSelectModel model(f.Ctx());
    EXPECT_EQ(model.Marked(), 0) << "the open device is marked";
    struct Step {
        ListKey key;
        int selected;
        int marked;
    };
    // Each step moves the mark from the given selected row and stays within rows 0 to 4; with no
    // selected row (-1), Down marks row 0.
    const Step steps[] = {{ListKey::Up, 0, 0},       {ListKey::Down, 0, 1},   {ListKey::PageDown, 3, 4},
                          {ListKey::PageDown, 4, 4}, {ListKey::PageUp, 2, 1}, {ListKey::End, 1, 4},
                          {ListKey::Home, 4, 0},     {ListKey::Down, -1, 0}};
    for (const Step& step : steps) {
        model.MoveMark(step.key, step.selected);
        EXPECT_EQ(model.Marked(), step.marked) << static_cast<int>(step.key) << " from " << step.selected;
    }
}

TEST_F(DeviceSelect, RadioButtonFollowsTheMarkedChip) {
    CDeviceSelectModel model(f.Ctx());
    // Rows follow scan order (6273, 6271, Q620, 6275), so the 6271 is button 0, the 6273 button 1,
    // the Q620 2 and the 6275 3; the unsupported board has no button.
    const std::optional<int> expected[] = {1, 0, 2, 3, std::nullopt};
    for (int row = 0; row < 5; ++row) {
        model.Mark(row);
        EXPECT_EQ(model.ChipButton(), expected[row]) << row;
    }
}

// Select opens even a device that is already open, and in serial mode it opens nothing.
TEST_F(DeviceSelect, SelectOpensTheMarkedDeviceOnlyInPciMode) {
    DeviceContext& ctx = f.Ctx();
    CDeviceSelectModel model(ctx);
    model.Mark(2);
    const int opens = f.fakeApi->opens;
    model.Select();
    EXPECT_EQ(ctx.m_selIndex, 2);
    EXPECT_EQ(ctx.m_device.deviceId, 0xA620u);
    EXPECT_EQ(f.fakeApi->opens, opens + 1);

    model.Select();
    EXPECT_EQ(f.fakeApi->opens, opens + 2) << "selecting the open device reopens it";

    ctx.m_mode = ModeSerial;
    model.Mark(0);
    model.Select();
    EXPECT_EQ(ctx.m_selIndex, 2) << "nothing is opened outside PCI mode";
}

}  // namespace
