// Self-check of the register maps and dialog layouts: every table the views
// read is consistent before any view reads it.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/FrameTables.h"
#include "regviews/BitFieldText.h"
#include "regviews/RegisterMap.h"

namespace {

// Rows of non-CPU spaces sit at multiples of this byte count.
constexpr uint32_t kDword = 4;
// PciConfigReadAll covers byte offsets 0 up to this size.
constexpr uint32_t kConfigSpaceBytes = 256;

std::string Where(const RegisterGroup& group, const RegisterRow& row) {
    return "view " + std::to_string(group.viewNumber) + " row " + std::string(row.label);
}

// Whether the group's load plan reads the dword at `offset` of its space.
bool Loaded(const RegisterGroup& group, RegisterSpace space, uint32_t offset) {
    // Step counts are bytes, matching row offsets. For example, a RegisterReadAll step at 0x80
    // with count 0x40 covers 0x80 through 0xBF but not 0xC0. A step only covers offsets in its own
    // register space.
    for (const LoadStep& step : group.loads) {
        switch (step.call) {
            case LoadCall::RegisterReadAll:
                if (space == RegisterSpace::Local && offset >= step.offset && offset < step.offset + step.count) return true;
                break;
            case LoadCall::PciConfigReadAll:
                if (space == RegisterSpace::PciConfig && offset < kConfigSpaceBytes) return true;
                break;
            case LoadCall::PciConfigRead:
                if (space == RegisterSpace::PciConfig && offset == step.offset) return true;
                break;
            case LoadCall::CpuRegisterRead:
                if (space == RegisterSpace::Cpu && offset >= step.offset && offset < step.offset + step.count) return true;
                break;
        }
    }
    return false;
}

// A control needs at least one bit and must end at or below bit 32; lsb 28 with width 4 fits,
// width 5 does not.
bool ControlsFit(const BitControl& c) { return c.width >= 1 && c.lsb + c.width <= 32; }

TEST(RegisterTables, EveryGroupIsConsistent) {
    std::set<int> viewNumbers;
    for (const RegisterGroup* group : RegisterGroups()) {
        SCOPED_TRACE("view " + std::to_string(group->viewNumber));
        // insert reports false on a duplicate, so every view number must be unique.
        EXPECT_TRUE(viewNumbers.insert(group->viewNumber).second);
        EXPECT_GE(group->loads.size(), 1u);
        EXPECT_LE(group->loads.size(), 3u);
        for (const LoadStep& step : group->loads)
            if (step.call == LoadCall::RegisterReadAll) {
                EXPECT_EQ(step.offset % kDword, 0u);
                EXPECT_EQ(step.count % kDword, 0u);
                EXPECT_GT(step.count, 0u);
            }
        EXPECT_FALSE(group->rows.empty());
        std::set<std::pair<uint32_t, uint32_t>> fields;
        for (const RegisterRow& row : group->rows) {
            SCOPED_TRACE(Where(*group, row));
            EXPECT_FALSE(row.label.empty());
            // Two rows may share an offset only if their part masks differ.
            EXPECT_TRUE(fields.insert({row.offset, row.part.Mask()}).second) << "listed twice";
            EXPECT_LE(row.part.shift + row.part.bits, 32);
            // A field shows all its bits; only a commit mask may narrow what it writes.
            if (row.commitMask == 0) {
                // Without a commit mask, the hex digits must cover the part exactly; a 16-bit part
                // needs 4 digits.
                EXPECT_EQ(row.digits * 4, row.part.bits);
            }
            // CPU-space rows are exempt, so their offsets may be unaligned.
            if (group->space != RegisterSpace::Cpu) {
                EXPECT_EQ(row.offset % kDword, 0u);
            }
            // A derived row is computed rather than read, so it needs no load step but must be
            // read-only.
            if (row.derive) {
                EXPECT_TRUE(row.readOnly) << "a derived value is shown only";
            } else {
                EXPECT_TRUE(Loaded(*group, group->space, row.offset)) << "outside the load plan";
            }
            EXPECT_LT(row.dialog, DialogId::Count);
            for (const BitControl& control : row.controls) {
                EXPECT_TRUE(ControlsFit(control)) << control.label;
                const bool coded = control.kind == ControlKind::Combo || control.kind == ControlKind::Radio;
                EXPECT_EQ(coded, !control.choices.empty()) << control.label;
                // A choice code must fit the control's width; a 2-bit control allows codes 0 to 3.
                for (const Choice& choice : control.choices) EXPECT_LT(choice.code, 1u << control.width) << choice.label;
                if (control.enabledWhileClear >= 0) {
                    EXPECT_LT(control.enabledWhileClear, 32);
                }
            }
        }
    }
    // The count of distinct view numbers pins the number of groups at 20.
    EXPECT_EQ(viewNumbers.size(), 20u);
}

TEST(RegisterTables, CaptionsAndMenusAgreeWithTheMainWindow) {
    for (const RegisterGroup* group : RegisterGroups()) {
        const ToolView* view = FindToolView(group->viewNumber);
        ASSERT_NE(view, nullptr) << group->viewNumber;
        EXPECT_EQ(view->caption, group->caption);
        EXPECT_EQ(view->kind, ViewKind::Register);
    }
    // Every register command of every chip opens a view that exists.
    for (const ChipType chip : {Chip6271, Chip6273, ChipQ620, Chip6275})
        for (const RegisterCommand& command : RegisterMenuFor(chip)->commands)
            EXPECT_NE(FindRegisterGroup(command.viewNumber), nullptr) << command.menuText;
}

// The two bridge chips write through; every other chip's views are deferred.
TEST(RegisterTables, ProtocolsFollowTheChips) {
    for (const RegisterGroup* group : RegisterGroups()) {
        const bool bridge = group->chip == Chip6271 || group->chip == Chip6273;
        EXPECT_EQ(group->protocol, bridge ? EditProtocol::WriteThrough : EditProtocol::Deferred) << group->viewNumber;
    }
}

TEST(DialogLayouts, EveryLayoutIsConsistent) {
    std::set<DialogId> ids;
    for (const DialogLayout* layout : DialogLayouts()) {
        SCOPED_TRACE(std::string(layout->title));
        EXPECT_TRUE(ids.insert(layout->id).second);
        EXPECT_EQ(FindDialogLayout(layout->id), layout);
        EXPECT_FALSE(layout->title.empty());
        uint32_t used = 0;
        for (const BitField& field : layout->fields) {
            SCOPED_TRACE(std::string(field.label));
            // A field may be split into a low part and an optional high part. Both parts go into
            // one mask, so the overlap check covers the whole field.
            const uint32_t bits = FieldMask(field.lsb, field.width) | (field.highWidth ? FieldMask(field.highLsb, field.highWidth) : 0);
            EXPECT_GE(field.width, 1);
            EXPECT_LE(field.lsb + field.width, layout->valueBits);
            EXPECT_LE(field.highLsb + field.highWidth, layout->valueBits);
            EXPECT_EQ(used & bits, 0u) << "overlaps another field";
            used |= bits;
            EXPECT_EQ(field.kind == FieldKind::Radio, !field.choices.empty());
            // A choice code must fit the field's combined width across both parts.
            for (const Choice& choice : field.choices) EXPECT_LT(choice.code, 1u << (field.width + field.highWidth));
            if (field.kind != FieldKind::Radio) {
                EXPECT_FALSE(field.label.empty());
            }
            EXPECT_FALSE(FieldName(field).empty()) << "the listing needs a name";
            EXPECT_LE(field.shownWidth, field.width);
            // A display-only dialog shows numbers and nothing the user could change.
            EXPECT_EQ(field.kind == FieldKind::Shown, layout->displayOnly);
        }
    }
}

// Every dialog id named by views 9 and 21, other than None, must resolve to a layout.
TEST(DialogLayouts, LocalConfigurationDialogsOfThe6273AndQ620AllExist) {
    for (const int view : {9, 21})
        for (const RegisterRow& row : FindRegisterGroup(view)->rows)
            if (row.dialog != DialogId::None) {
                EXPECT_NE(FindDialogLayout(row.dialog), nullptr) << row.label;
            }
}

}  // namespace
