// The chip facts every layer reads: each chip's named registers lie inside
// its register file, and the tables built on them agree with them.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "access/ChipFacts.h"
#include "access/ChipWindowLayout.h"

namespace {

// An offset counts as inside only when it is 32-bit aligned and below registerBytes; with
// registerBytes 0x100, offset 0xFC passes while 0x100 and 0x102 fail.
bool InsideRegisterFile(const ChipFacts& facts, uint32_t offset) {
    return offset % 4 == 0 && offset < facts.registerBytes;
}

TEST(ChipFacts, EachChipsRegistersLieInsideItsRegisterFile) {
    std::set<uint16_t> typeCodes;
    for (const ChipFacts* facts : kAllChipFacts) {
        SCOPED_TRACE(ChipLabel(facts->type));
        // FactsOf must hand back the very entry listed in kAllChipFacts, not an equal copy, since
        // pointers are compared.
        EXPECT_EQ(FactsOf(facts->type), facts);
        EXPECT_TRUE(typeCodes.insert(facts->typeCode).second) << "type codes tell the chips apart";
        // A power of two has one set bit, so subtracting one and masking clears it: 0x100 & 0xFF
        // is 0, while 0x180 & 0x17F is 0x100.
        EXPECT_EQ(facts->registerBytes & (facts->registerBytes - 1), 0u) << "a power of two";
        EXPECT_EQ(facts->eepromBytes % 2, 0u) << "the EEPROM holds whole words";

        // The control offset is seeded first so that any other named register placed on it is
        // reported as named twice.
        std::set<uint32_t> named{facts->control};
        auto name = [&](uint32_t offset) {
            EXPECT_TRUE(InsideRegisterFile(*facts, offset)) << std::hex << offset;
            EXPECT_TRUE(named.insert(offset).second) << "named twice: " << std::hex << offset;
        };
        EXPECT_TRUE(InsideRegisterFile(*facts, facts->control));
        if (facts->identification) name(*facts->identification);
        for (uint32_t mailbox : facts->mailboxes) name(mailbox);
        // A chip has either no mailboxes or exactly eight of them.
        EXPECT_TRUE(facts->mailboxes.empty() || facts->mailboxes.size() == 8);
        // Doorbells come as a pair: both offsets present or both absent.
        EXPECT_EQ(facts->pciToLocalDoorbell.has_value(), facts->localToPciDoorbell.has_value());
        if (facts->pciToLocalDoorbell) name(*facts->pciToLocalDoorbell);
        if (facts->localToPciDoorbell) name(*facts->localToPciDoorbell);
    }
    EXPECT_EQ(FactsOf(ChipNone), nullptr);
}

// Every table built on the facts must repeat them: the chip info, the type-code lookup and the
// window layout, whose local-space registers must also lie in the register file.
TEST(ChipFacts, ChipTableAndWindowLayoutsReadThem) {
    for (const ChipFacts* facts : kAllChipFacts) {
        SCOPED_TRACE(ChipLabel(facts->type));
        const ChipInfo* info = ChipInfoFor(facts->type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->typeCode, facts->typeCode);
        EXPECT_EQ(info->eepromBytes, facts->eepromBytes);
        EXPECT_EQ(ChipFromTypeCode(facts->typeCode), facts->type);

        const ChipWindowLayout* layout = WindowLayoutFor(facts->type);
        ASSERT_NE(layout, nullptr);
        // The four-iterator std::equal also compares lengths, so a layout with extra or missing
        // mailboxes fails.
        EXPECT_TRUE(std::equal(layout->mailboxes.begin(), layout->mailboxes.end(), facts->mailboxes.begin(),
                               facts->mailboxes.end()));
        EXPECT_EQ(layout->pciToLocalDoorbell, facts->pciToLocalDoorbell);
        EXPECT_EQ(layout->localToPciDoorbell, facts->localToPciDoorbell);
        for (const LocalSpaceWindow& space : layout->localSpaces) {
            EXPECT_TRUE(InsideRegisterFile(*facts, space.rangeRegister)) << std::hex << space.rangeRegister;
            EXPECT_TRUE(InsideRegisterFile(*facts, space.remapRegister)) << std::hex << space.remapRegister;
        }
    }
}

}  // namespace
