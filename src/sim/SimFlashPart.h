#pragma once
// A FLASH part on the simulated local bus, driven by command cycles as the
// real one is: reset, identify, sector and chip erase, byte program. While
// an erase or a byte program runs, reads show bit 7 inverted (data
// polling); programming can only clear bits, erasing sets them again.
// Faults can be injected: a part that answers no identification, a byte
// that never completes, an erase that never completes, a stuck bit.
//
// Busy times come from a clock the tests can replace.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "download/FlashParts.h"
#include "sim/SimLocalBus.h"

struct SimFlashFaults {
    bool answersNoId = false;                  // the identify command is ignored (reads FFFFh)
    std::optional<uint32_t> byteNeverCompletes;  // offset of a byte whose program never ends
    bool eraseNeverCompletes = false;
    std::optional<uint32_t> stuckAt;  // offset of a byte with a bit stuck at 1
    uint8_t stuckBits = 0;
};

class SimFlashPart : public SimLocalDevice {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::microseconds kDefaultSectorErase{2000};
    static constexpr std::chrono::microseconds kDefaultChipErase{10000};

    explicit SimFlashPart(const FlashPart& part);

    bool Read(uint32_t offset, int width, uint32_t& value) override;
    bool Write(uint32_t offset, int width, uint32_t value) override;
    void LocalReset() override;

    const FlashPart& Part() const { return m_part; }
    uint32_t Size() const { return m_part.sizeBytes; }
    std::span<const uint8_t> Contents() const { return Cells(); }
    // Sets the contents outright, as a programmer in a socket would.
    void Load(std::span<const uint8_t> bytes, uint32_t offset = 0);
    // Counts every change of the contents (load, erase, program), so that a
    // keeper can tell whether there is anything new to keep.
    uint64_t Changes() const { return m_changes; }

    SimFlashFaults& Faults() { return m_faults; }
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetEraseTimes(std::chrono::microseconds sector, std::chrono::microseconds chip);
    // Sectors erased so far, in order, for checks of what a programmer erased.
    const std::vector<uint32_t>& ErasedSectors() const { return m_erasedSectors; }
    bool Busy() const;

private:
    enum class Step : uint8_t { Read, Unlocked1, Unlocked2, Identify, ProgramArmed, EraseUnlock0, EraseUnlocked1, EraseUnlocked2 };
    struct Operation {
        bool erase;
        uint8_t expected;      // the byte being programmed
        std::optional<std::chrono::steady_clock::time_point> doneAt;  // nothing: never
    };

    uint8_t ReadByte(uint32_t offset);
    void WriteByte(uint32_t offset, uint8_t value);
    void Command(uint32_t offset, uint8_t value);
    void StartErase(uint32_t from, uint32_t bytes, std::chrono::microseconds time);
    void Program(uint32_t offset, uint8_t value);
    // The cells, erased when first asked for: a part nobody touches costs nothing.
    std::vector<uint8_t>& Cells() const;

    const FlashPart& m_part;
    mutable std::vector<uint8_t> m_cells;
    Step m_step = Step::Read;
    std::optional<Operation> m_operation;
    SimFlashFaults m_faults;
    Clock m_clock = [] { return std::chrono::steady_clock::now(); };
    std::chrono::microseconds m_sectorErase = kDefaultSectorErase;
    std::chrono::microseconds m_chipErase = kDefaultChipErase;
    std::vector<uint32_t> m_erasedSectors;
    uint64_t m_changes = 0;
};
