// The console in serial mode: addresses are on the IOP's local bus and go
// through the serial access object; PCI-only commands say so.

#include <map>
#include <tuple>

#include "ConsoleFixture.h"
#include "access/HexFormat.h"

using Rows = std::vector<std::string>;

namespace {

// Local memory of a board behind the serial link: 16 MB that answer.
class SerialMemory : public CChipAccess {
public:
    // 16 MB; reads and writes at or above this address return 0 as failure.
    static constexpr uint32_t kEnd = 0x01000000;

    int MemoryRead(QivHandle, uint32_t address, uint32_t& value, int width) override {
        // Bytes not set in the map read as 0, because operator[] inserts a zero entry for them.
        if (address >= kEnd) return 0;
        value = 0;
        // Builds the value little-endian, taking the highest address first. For example, 41 at
        // 0x1000 and 42 at 0x1001 read as width 2 give 0x4241.
        for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[address + static_cast<uint32_t>(i)];
        return 1;
    }
    int MemoryWrite(QivHandle, uint32_t address, uint32_t value, int width) override {
        if (address >= kEnd) return 0;
        // Writes are only recorded, not stored in bytes, so a later read does not see them.
        writes.emplace_back(address, value, width);
        return 1;
    }

    std::map<uint32_t, uint8_t> bytes;
    std::vector<std::tuple<uint32_t, uint32_t, int>> writes;
};

class SerialConsole : public ConsoleFixture {
protected:
    SerialConsole() {
        auto access = std::make_unique<SerialMemory>();
        // The context takes ownership through the unique_ptr, and this test keeps only a plain
        // pointer for checking the reads and writes.
        memory = access.get();
        Ctx().SetSerialAccess(std::move(access));
        // Commands reach the board through m_pAccess, so it is pointed at the serial access before
        // the mode changes.
        Ctx().m_pAccess = &Ctx().SerialAccess();
        Ctx().m_mode = ModeSerial;
        // The variables are read again for serial mode.
        console->RefreshVariables();
    }

    SerialMemory* memory;
};

}  // namespace

TEST_F(SerialConsole, DisplayReadsTheLocalBusAndEndsWithALineBeforeThePrompt) {
    memory->bytes = {{0x1000, 0x41}, {0x1001, 0x42}, {0x1002, 0x43}, {0x1003, 0x44}};
    // In serial mode a second blank row comes before the prompt.
    EXPECT_EQ(Run("db 1000 l 4"), (Rows{"&db 1000 l 4", "00001000:  41 42 43 44 " + std::string(36, ' ') + " ABCD", "",
                                        "", "&"}));
    // Variables are unknown in serial mode.
    EXPECT_EQ(Run("db s0")[1], "???");
    // A failed read ends the display, saying so.
    EXPECT_EQ(Run("db 2000000")[1], "02000000:  Read Error!");
}

TEST_F(SerialConsole, AccessesTheBoardDoesNotTakeSaySo) {
    // The writes go to fffffe, ffffff and 1000000; the third lies at kEnd and fails.
    EXPECT_EQ(Run("eb fffffe inc 1 1 2 3")[1], "Write Error!");
    EXPECT_EQ(memory->writes.size(), 2u);  // the units after the failed one are not tried
    // The current unit at kEnd cannot be read, so the error appears where the unit would be.
    EXPECT_EQ(Run("eb 1000000").back(), "01000000 Read Error!");
    // The typed digits are echoed, and Enter then tries the write, which fails without adding to
    // writes.
    EXPECT_EQ(Type("41\n"), (Rows{"01000000 Read Error!41Write Error!", "&"}));
    EXPECT_EQ(memory->writes.size(), 2u);
}

TEST_F(SerialConsole, PciOnlyCommandsSaySo) {
    const std::pair<const char*, Rows> cases[] = {
        {"ib 3f8", {"IO Read is not supported in serial mode!"}},
        {"ob 3f8 1", {"IO Write is not supported in serial mode!"}},
        {"ver", {"Version not available from serial mode."}},
        {"reg", {"Please enter PCI offset from Local base address,", "e.g. reg 0"}},
        {"pci", {"Please enter PCI offset,", "e.g. pci 0"}},
        {"vars", {"ERROR: The VARS command is not available in Serial mode"}},
    };
    for (const auto& [command, text] : cases) {
        const Rows rows = Run(command);
        // The output must hold the echoed command plus every expected row.
        ASSERT_GT(rows.size(), text.size()) << command;
        EXPECT_EQ(Rows(rows.begin() + 1, rows.begin() + 1 + static_cast<std::ptrdiff_t>(text.size())), text)
            << command;
    }
}

TEST_F(SerialConsole, ChangedVariablesRestartDisplaysAtQiv) {
    console->MarkVariablesChanged();
    // In serial mode a bare "db" restarts at qiv, not at hbuf, which is unset.
    EXPECT_EQ(Run("db")[1].substr(0, 8), Hex(console->Variables().Table().qiv, 8));
    EXPECT_EQ(console->Variables().Table().hbuf, 0xFFFFFFFFu);
}
