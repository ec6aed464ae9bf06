#pragma once
// The board monitor's FLASH service, as the host reaches it over the
// mailboxes and the PCI-to-local doorbell: on the request word it answers
// with the address of its buffer in local RAM; on the program code it
// writes the buffer into the FLASH part with the part's own command cycles
// (erasing what the part needs first); on the read code it copies the FLASH
// into the buffer. Either ends with the completion word and the result.
// A service that never finishes can be injected for the host's long wait.
//
// Runs under the board's lock, from the chip's PCI-side register hook.

#include <chrono>
#include <cstdint>
#include <memory>

#include "sim/SimFlashPart.h"

class SimBoard;

class SimFlashService {
public:
    static constexpr uint32_t kBufferAddress = 0x00080000;  // in the board's RAM
    static constexpr uint32_t kFailure = 1;
    static constexpr std::chrono::milliseconds kEraseWaitLimit{2000};

    SimFlashService(SimBoard& board, std::shared_ptr<SimFlashPart> part, uint32_t flashBase);

    // The service answers requests but never reports the work done.
    void SetNeverFinishes(bool never) { m_neverFinishes = never; }
    // The service does not answer at all (a monitor without it).
    void SetAbsent(bool absent) { m_absent = absent; }

    void PciWrote(uint32_t offset);

    // Erases what `count` bytes at FLASH `offset` need and programs them from
    // local address `source`, by the command cycles of `part`. True when the
    // FLASH then holds them.
    bool Program(uint32_t source, uint32_t offset, uint32_t count, const FlashPart& part);
    const FlashPart& Part() const { return m_part->Part(); }

private:
    uint32_t Mailbox(uint32_t n) const;
    void SetMailbox(uint32_t n, uint32_t value);
    bool Read(uint32_t offset, uint32_t count);
    void Cycle(uint32_t base, uint8_t command);
    bool WaitWhileBusy();

    SimBoard& m_board;
    std::shared_ptr<SimFlashPart> m_part;
    uint32_t m_flashBase;
    bool m_neverFinishes = false;
    bool m_absent = false;
    bool m_answered = false;  // a request was answered; the next ring is the work
};
