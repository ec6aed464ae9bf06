// Each chip's EEPROM layout: every field lies inside the image and loads a
// register the chip has, no two fields share a byte, and the labels follow
// the utility's rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "access/ChipFacts.h"
#include "eeprom/EepromLayout.h"

namespace {

// Size of PCI configuration space; a configuration-space field must end inside it.
constexpr uint32_t kConfigSpaceBytes = 0x100;

// For each chip, the test checks that field widths are 1 to 4 bytes and that only unlabelled dword
// fields repeat. The expanded entries are then checked: each EEPROM byte is claimed once and every
// byte is claimed. Local-register targets must fall inside the register block and configuration
// targets inside 256 bytes. An entry that loads nothing may be shown only in the clock group.
TEST(EepromLayout, FieldsFitTheImageAndTheChipWithoutOverlap) {
    for (const ChipFacts* facts : kAllChipFacts) {
        SCOPED_TRACE(ChipLabel(facts->type));
        const EepromLayout* layout = EepromLayoutFor(facts->type);
        ASSERT_NE(layout, nullptr);
        ASSERT_FALSE(layout->fields.empty());
        // One flag per image byte. A flag already set when an entry claims its byte means two
        // fields overlap.
        std::vector<bool> used(facts->eepromBytes, false);
        for (const EepromLayoutField& field : layout->fields) {
            EXPECT_GE(field.bytes, 1);
            EXPECT_LE(field.bytes, 4);
            EXPECT_TRUE(field.count == 1 || (field.bytes == 4 && field.label.empty()))
                << "only unlabelled dword fields repeat";
        }
        for (const EepromEntry& entry : EepromEntries(*layout)) {
            // ASSERT rather than EXPECT, so an entry past the image stops here before used[k]
            // would index beyond the vector.
            ASSERT_LE(entry.eepromOffset + entry.bytes, facts->eepromBytes) << std::hex << entry.eepromOffset;
            for (uint32_t k = entry.eepromOffset; k < entry.eepromOffset + entry.bytes; ++k) {
                EXPECT_FALSE(used[k]) << "byte " << std::hex << k << " belongs to two fields";
                used[k] = true;
            }
            if (entry.target == EepromTarget::LocalRegister)
                EXPECT_LT(entry.targetOffset, facts->registerBytes) << std::hex << entry.targetOffset;
            else if (entry.target == EepromTarget::PciConfig)
                EXPECT_LE(entry.targetOffset + entry.bytes, kConfigSpaceBytes) << std::hex << entry.targetOffset;
            else
                EXPECT_TRUE(!entry.shown || entry.group == EepromGroup::Clock) << "only the clock shows a word that loads nothing";
        }
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << "every byte of the image belongs to a field";
        if (layout->clockField) {
            EXPECT_EQ(facts->type, ChipQ620);
            // at() throws if the clock offset lies beyond the image, and the flag must be set by
            // some entry.
            EXPECT_TRUE(used.at(*layout->clockField));
        }
    }
    EXPECT_EQ(EepromLayoutFor(ChipNone), nullptr);
}

// Expanding the Q620 runs gives 68 entries. Entries 5 and 6 are contiguous in the EEPROM, 0x14
// then 0x18, yet jump in register from 0x98 to 0xA0, so entry 5 ends the first run of six and
// entry 6 starts the next run. Index 52 is the last entry of the two-long-word run.
TEST(EepromLayout, RunsExpandIntoConsecutiveRegisters) {
    const auto entries = EepromEntries(*EepromLayoutFor(ChipQ620));
    // 6 + 18 + 27 + 2 local long words, 13 configuration fields, the control register, the clock.
    ASSERT_EQ(entries.size(), 6u + 18 + 27 + 2 + 13 + 1 + 1);
    EXPECT_EQ(entries[5].eepromOffset, 0x14);
    EXPECT_EQ(entries[5].targetOffset, 0x98);
    EXPECT_EQ(entries[6].eepromOffset, 0x18);
    EXPECT_EQ(entries[6].targetOffset, 0xA0);
    EXPECT_EQ(entries[52].eepromOffset, 0xD0);
    EXPECT_EQ(entries[52].targetOffset, 0x184);
}

}  // namespace
