#pragma once
// The host drives the FLASH part's command cycles itself through the open
// FLASH window: identify, erase (by sector or the whole chip, as the part
// does it), program byte by byte with data polling, and read back to
// verify. The part may take only so long for a byte or an erase; a part
// that never finishes ends the operation with a time-out, not a hang.
// Status and Cancel are handled every 4 KB and at every erase poll.

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

#include "access/DeviceContext.h"
#include "access/HostWindowMap.h"
#include "download/FlashParts.h"
#include "download/FlashPieces.h"
#include "serial/TransferStatus.h"

using FlashClock = std::function<std::chrono::steady_clock::time_point()>;

struct FlashTimeLimits {
    std::chrono::milliseconds byteProgram{100};  // parts take microseconds
    std::chrono::milliseconds sectorErase{15000};
    std::chrono::milliseconds chipErase{120000};
};

class DirectFlash {
public:
    static constexpr uint32_t kStatusEveryBytes = kFlashPieceBytes;
    static constexpr size_t kMostCycles = 6;  // an erase command

    // `window` is the host address of the FLASH's first byte.
    DirectFlash(DeviceContext& ctx, TransferStatus& status, FlashClock clock, uint32_t window,
                FlashTimeLimits limits = {});

    // Identifies the part, erases what the image needs and programs it at `offset`.
    bool Program(const FlashPart& part, std::span<const uint8_t> image, uint32_t offset);
    // Reads `image.size()` bytes back from `offset` and compares; "Verify: OK"
    // with the range's CRC-32, or the first difference.
    bool Verify(std::span<const uint8_t> image, uint32_t offset);

private:
    bool Identify(const FlashPart& part);
    bool EraseSectors(const FlashPart& part, uint32_t offset, uint32_t length);
    bool EraseChip();
    bool ProgramBytes(const FlashPart& part, std::span<const uint8_t> image, uint32_t offset);
    // Polls until `done` or the limit; Cancel and events at every poll.
    bool WaitForErase(uint32_t pollOffset, bool (*done)(uint8_t), std::chrono::milliseconds limit);
    bool WaitForByte(uint32_t offset, uint8_t data);
    // Byte cycles at FLASH offsets, stored in order as one run.
    bool Cycles(std::initializer_list<UnitStore> cycles);
    bool Command(uint32_t base, uint8_t command);
    bool Erase(uint32_t base, uint32_t at, uint8_t command);
    bool Write(uint32_t offset, uint8_t value);
    bool Read(uint32_t offset, uint8_t& value);
    // Reports the first window access that failed; false.
    bool Faulted(uint32_t offset);

    TransferStatus& m_status;
    FlashClock m_clock;
    uint32_t m_window;
    // The window is looked up once: programming makes several accesses per byte.
    std::optional<PinnedWindow> m_pinned;
    uint32_t m_flashInWindow;  // offset of the FLASH's first byte in the window
    FlashTimeLimits m_limits;
    bool m_faulted = false;  // a window access failed; reported once
};
