#include "sim/SimFlashService.h"

#include "download/MonitorMailboxes.h"
#include "sim/SimBoard.h"

namespace fs = monitor_mailbox::flash_service;
namespace fc = flash_cycle;

SimFlashService::SimFlashService(SimBoard& board, std::shared_ptr<SimFlashPart> part, uint32_t flashBase)
    : m_board(board), m_part(std::move(part)), m_flashBase(flashBase) {}

uint32_t SimFlashService::Mailbox(uint32_t n) const {
    const auto offset = m_board.Chip().MailboxOffset(n);
    return offset ? m_board.Chip().Register(*offset) : 0;
}

void SimFlashService::SetMailbox(uint32_t n, uint32_t value) {
    if (const auto offset = m_board.Chip().MailboxOffset(n))
        m_board.Chip().WriteRegister(*offset, value, SimSide::Local);
}

void SimFlashService::PciWrote(uint32_t offset) {
    SimChip& chip = m_board.Chip();
    const auto doorbell = chip.Layout().pciToLocalDoorbell;
    if (m_absent || offset != doorbell) return;
    const uint32_t code = chip.Register(*doorbell);
    if (code != fs::kProgramDoorbell && code != fs::kReadDoorbell) return;
    const bool request = Mailbox(fs::kRequestMailbox) == fs::kRequest;
    if (!request && !m_answered) return;  // a ring for someone else
    chip.WriteRegister(*doorbell, code, SimSide::Local);  // taken
    m_answered = request;
    if (request) {
        SetMailbox(fs::kBufferMailbox, kBufferAddress);
        SetMailbox(fs::kRequestMailbox, fs::kAnswer);
        return;
    }
    const uint32_t flashOffset = Mailbox(fs::kOffsetMailbox);
    const uint32_t count = Mailbox(fs::kCountMailbox);
    const FlashPart* part = FlashPartFor(Mailbox(fs::kTypeMailbox));
    const bool done = code == fs::kProgramDoorbell ? part && Program(kBufferAddress, flashOffset, count, *part)
                                                   : Read(flashOffset, count);
    if (m_neverFinishes) return;
    SetMailbox(fs::kResultMailbox, done ? fs::kSuccess : kFailure);
    SetMailbox(fs::kCompletionMailbox, fs::kDone);
}

void SimFlashService::Cycle(uint32_t base, uint8_t command) {
    const SimLocalBus& bus = m_board.LocalBus();
    bus.Write(m_flashBase + base + fc::kUnlockAddress1, 1, fc::kUnlockData1);
    bus.Write(m_flashBase + base + fc::kUnlockAddress2, 1, fc::kUnlockData2);
    bus.Write(m_flashBase + base + fc::kUnlockAddress1, 1, command);
}

bool SimFlashService::WaitWhileBusy() {
    const auto deadline = std::chrono::steady_clock::now() + kEraseWaitLimit;
    while (m_part->Busy())
        if (std::chrono::steady_clock::now() >= deadline) return false;
    return true;
}

bool SimFlashService::Program(uint32_t source, uint32_t offset, uint32_t count, const FlashPart& part) {
    if (offset > m_part->Size() || count > m_part->Size() - offset) return false;
    const SimLocalBus& bus = m_board.LocalBus();
    const uint32_t sector = part.sectorBytes;
    if (part.erase == FlashErase::Sector) {
        for (uint32_t s = offset / sector; s < (offset + count + sector - 1) / sector; ++s) {
            Cycle(s * sector, fc::kEraseSetup);
            bus.Write(m_flashBase + s * sector + fc::kUnlockAddress1, 1, fc::kUnlockData1);
            bus.Write(m_flashBase + s * sector + fc::kUnlockAddress2, 1, fc::kUnlockData2);
            bus.Write(m_flashBase + s * sector, 1, fc::kSectorErase);
            if (!WaitWhileBusy()) return false;
        }
    } else {
        Cycle(0, fc::kEraseSetup);
        bus.Write(m_flashBase + fc::kUnlockAddress1, 1, fc::kUnlockData1);
        bus.Write(m_flashBase + fc::kUnlockAddress2, 1, fc::kUnlockData2);
        bus.Write(m_flashBase + fc::kUnlockAddress1, 1, fc::kChipErase);
        if (!WaitWhileBusy()) return false;
    }
    bool same = true;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t data = 0, back = 0;
        if (!bus.Read(source + i, 1, data)) return false;
        Cycle(offset + i - (offset + i) % sector, fc::kProgram);
        bus.Write(m_flashBase + offset + i, 1, data);
        if (m_part->Busy()) return false;  // the byte never went in
        bus.Read(m_flashBase + offset + i, 1, back);
        same &= back == data;
    }
    return same;
}

bool SimFlashService::Read(uint32_t offset, uint32_t count) {
    if (offset > m_part->Size() || count > m_part->Size() - offset) return false;
    const SimLocalBus& bus = m_board.LocalBus();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t data = 0;
        if (!bus.Read(m_flashBase + offset + i, 1, data) || !bus.Write(kBufferAddress + i, 1, data)) return false;
    }
    return true;
}
