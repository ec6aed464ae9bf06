// Every register view's load plan in serial mode, against the emulated board
// over a pty: a block read runs on consecutively on the board's local bus,
// so each row must still show what a single read of its own register gives.

#include <gtest/gtest.h>

#include "access/HexFormat.h"
#include "regviews/RegisterViewModel.h"
#include "serial/EmulatedBoard.h"
#include "sim/SimConfigSpace.h"

namespace {

// A value no other register or configuration dword of the board holds.
uint32_t Marker(uint32_t space, uint32_t offset) { return 0x5A000000 | space << 16 | offset; }
constexpr uint32_t kLocalSpace = 1, kConfigSpace = 2;

bool ShownFor(const RegisterGroup& group, ChipType chip) {
    // The bridges' messaging-queue view serves the 6273 too.
    return group.chip == chip || (chip == Chip6273 && group.chip == Chip6271 && group.viewNumber == 8);
}

TEST(SerialLoadPlans, EveryRowShowsWhatASingleReadOfItsRegisterGives) {
    for (ChipType chip : {Chip6271, Chip6273, ChipQ620}) {
        SCOPED_TRACE(ChipLabel(chip));
        EmulatedBoard board(chip);
        {
            auto lock = board.Sim().Lock();
            SimChip& simChip = board.Sim().Chip();
            for (uint32_t offset = 0; offset < simChip.Facts().registerBytes; offset += 4)
                simChip.SetRegister(offset, Marker(kLocalSpace, offset));
            for (uint32_t offset = 0; offset < SimConfigSpace::kBytes; offset += 4)
                simChip.Config().Set(offset, Marker(kConfigSpace, offset));
        }
        ASSERT_EQ(board.access.Connect(), 1);
        board.ctx.m_pAccess = &board.access;
        board.ctx.m_mode = ModeSerial;
        RegisterIo single(board.ctx);
        for (const RegisterGroup* group : RegisterGroups()) {
            if (!ShownFor(*group, chip)) continue;
            SCOPED_TRACE(std::string(group->caption));
            RegisterViewModel model(*group, board.ctx);
            ASSERT_TRUE(model.Load());
            for (size_t row = 0; row < model.RowCount(); ++row) {
                if (model.Row(row).derive) continue;
                uint32_t value = 0;
                ASSERT_TRUE(single.Read(group->space, model.Row(row).offset, value));
                EXPECT_EQ(Hex(model.CopyDword(row), 8), Hex(value, 8)) << model.OffsetLabel(row) << " " << model.Row(row).label;
            }
        }
    }
}

}  // namespace
