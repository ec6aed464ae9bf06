// Each chip's EEPROM layout: every field lies inside the image and loads a
// register the chip has, and no two fields share a byte.

#include <gtest/gtest.h>

#include <vector>

#include "access/ChipFacts.h"
#include "eeprom/EepromLayout.h"

namespace {

constexpr uint32_t kConfigSpaceBytes = 0x100;

TEST(EepromLayout, FieldsFitTheImageAndTheChipWithoutOverlap) {
    for (const ChipFacts* facts : kAllChipFacts) {
        SCOPED_TRACE(ChipLabel(facts->type));
        const EepromLayout* layout = EepromLayoutFor(facts->type);
        ASSERT_NE(layout, nullptr);
        ASSERT_FALSE(layout->fields.empty());
        std::vector<bool> used(facts->eepromBytes, false);
        auto claim = [&](uint32_t first, uint32_t bytes) {
            ASSERT_LE(first + bytes, facts->eepromBytes) << std::hex << first;
            for (uint32_t k = first; k < first + bytes; ++k) {
                EXPECT_FALSE(used[k]) << "byte " << std::hex << k << " belongs to two fields";
                used[k] = true;
            }
        };
        for (const EepromLayoutField& field : layout->fields) {
            EXPECT_GE(field.bytes, 1);
            EXPECT_LE(field.bytes, 4);
            EXPECT_TRUE(field.count == 1 || field.bytes == 4) << "only dword fields repeat";
            for (uint32_t i = 0; i < field.count; ++i) {
                claim(field.eepromOffset + 4 * i, field.bytes);
                const uint32_t target = field.targetOffset + 4 * i;
                if (field.target == EepromTarget::LocalRegister)
                    EXPECT_LT(target, facts->registerBytes) << std::hex << target;
                else
                    EXPECT_LE(target + field.bytes, kConfigSpaceBytes) << std::hex << target;
            }
        }
        if (layout->unloadedField) claim(*layout->unloadedField, 4);
    }
    EXPECT_EQ(EepromLayoutFor(ChipNone), nullptr);
}

}  // namespace
