/*
 * Plays the board monitor's FLASH service. A host ring on the PCI-to-local doorbell either answers
 * a request with the buffer address or starts a job, and the board's own code starts jobs through
 * Program. The single job lives in m_job and is moved on by Step, which runs from the doorbell
 * hook, from BeforePciRead and from Program's loop; its Erase phase falls through into Program
 * once the last erase is over. Finish is the only place a job ends: it records m_lastDone, reports
 * host jobs in the mailboxes and, for a restarting monitor, starts the quiet time that Restarting
 * checks.
 */
#include "sim/SimFlashService.h"

#include <thread>

#include "download/MonitorMailboxes.h"
#include "sim/SimBoard.h"

namespace fs = monitor_mailbox::flash_service;
namespace fc = flash_cycle;

SimFlashService::SimFlashService(SimBoard& board, std::shared_ptr<SimFlashPart> part, uint32_t flashBase)
    : m_board(board), m_part(std::move(part)), m_flashBase(flashBase) {}

// A mailbox the chip's layout does not have reads as 0.
uint32_t SimFlashService::Mailbox(uint32_t n) const {
    const auto offset = m_board.Chip().MailboxOffset(n);
    return offset ? m_board.Chip().Register(*offset) : 0;
}

// Writes from the local side, as the monitor would; a mailbox the chip lacks is skipped.
void SimFlashService::SetMailbox(uint32_t n, uint32_t value) {
    if (const auto offset = m_board.Chip().MailboxOffset(n))
        m_board.Chip().WriteRegister(*offset, value, SimSide::Local);
}

// Compares count with the room left instead of adding, so nothing wraps: with a 64 KiB part,
// offset 0xFFFF and count 2 leave 1 byte and fail, while offset 0x10000 with count 0 passes.
bool SimFlashService::InFlash(uint32_t offset, uint32_t count) const {
    return offset <= m_part->Size() && count <= m_part->Size() - offset;
}

void SimFlashService::PciWrote(uint32_t offset) {
    SimChip& chip = m_board.Chip();
    const auto doorbell = chip.Layout().pciToLocalDoorbell;
    if (m_absent || Restarting() || offset != doorbell || m_job) return;  // a busy monitor takes no rings
    // Only the program and read codes belong to the service; other values on the doorbell are left
    // for whoever else watches it.
    const uint32_t code = chip.Register(*doorbell);
    if (code != fs::kProgramDoorbell && code != fs::kReadDoorbell) return;
    // A ring is a request only while the request mailbox holds the request word; otherwise it is
    // work, which is taken only after a request was answered.
    const bool request = Mailbox(fs::kRequestMailbox) == fs::kRequest;
    if (!request && !m_answered) return;  // a ring for someone else
    chip.WriteRegister(*doorbell, code, SimSide::Local);  // taken
    // A request arms the next ring as work and a work ring disarms it, so each job needs its own
    // request first.
    m_answered = request;
    if (request) {
        // The buffer address goes in before the answer word, so a host that sees the answer finds
        // the address in place.
        SetMailbox(fs::kBufferMailbox, kBufferAddress);
        SetMailbox(fs::kRequestMailbox, fs::kAnswer);
        return;
    }
    const uint32_t flashOffset = Mailbox(fs::kOffsetMailbox);
    const uint32_t count = Mailbox(fs::kCountMailbox);
    if (code == fs::kReadDoorbell) {
        m_job = Job{};
        m_job->phase = Phase::Read;
        m_job->local = kBufferAddress;
        m_job->offset = flashOffset;
        m_job->count = count;
        m_job->forHost = true;
    } else if (const FlashPart* part = FlashPartFor(Mailbox(fs::kTypeMailbox));
               !part || !StartProgram(kBufferAddress, flashOffset, count, *part, true)) {
        // An unknown part type or a range outside the part fails at once, with no job started and
        // nothing erased.
        return Report(false);
    }
    Step();
}

bool SimFlashService::Program(std::unique_lock<std::mutex>& lock, uint32_t source, uint32_t offset, uint32_t count,
                              const FlashPart& part) {
    if (m_job || !StartProgram(source, offset, count, part, false)) return false;
    Step();
    // Between steps the board is free; the host's reads may move the job on too.
    while (m_job) {
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
        Step();
    }
    return m_lastDone;
}

bool SimFlashService::StartProgram(uint32_t source, uint32_t offset, uint32_t count, const FlashPart& part,
                                   bool forHost) {
    if (!InFlash(offset, count)) return false;
    Job job;
    job.phase = Phase::Erase;
    job.part = &part;
    job.local = source;
    job.offset = offset;
    job.count = count;
    job.forHost = forHost;
    if (part.erase == FlashErase::Sector) {
        // Covers every sector that [offset, offset + count) touches: with 64 KiB sectors, offset
        // 0x18000 and count 0x10000 give nextErase 1 and endErase 3, so sectors 1 and 2.
        job.nextErase = offset / part.sectorBytes;
        job.endErase = (offset + count + part.sectorBytes - 1) / part.sectorBytes;
    } else {
        // nextErase stays 0, so the job makes exactly one chip erase.
        job.endErase = 1;
    }
    m_job = job;
    return true;
}

void SimFlashService::Step() {
    if (!m_job) return;
    Job& job = *m_job;
    switch (job.phase) {
        case Phase::Erase:
            // Returns while the part erases, or after a failed erase has already ended the job and
            // cleared m_job.
            if (!Erased(job)) return;
            job.phase = Phase::Program;
            [[fallthrough]];
        // What is reported as programmed is kept first.
        case Phase::Program: return Finish(ProgramAll(job) && m_board.KeepFlash());
        case Phase::Read: return Finish(ReadAll(job));
    }
}

bool SimFlashService::Erased(Job& job) {
    for (;;) {
        if (job.eraseDeadline) {
            if (m_part->Busy()) {
                if (m_clock() >= *job.eraseDeadline) Finish(false);  // the part never finished
                return false;
            }
            job.eraseDeadline.reset();
        }
        if (job.nextErase == job.endErase) return true;
        // The part normally reads busy right after the command, so the loop returns; an erase that
        // takes no time lets one step run through every sector.
        StartErase(job);
    }
}

void SimFlashService::StartErase(Job& job) {
    const SimLocalBus& bus = m_board.LocalBus();
    if (job.part->erase == FlashErase::Sector) {
        const uint32_t base = job.nextErase * job.part->sectorBytes;
        // Sector 2 of 64 KiB sectors has base 0x20000; the sector erase command goes to that base,
        // the chip erase command to the first unlock address.
        Cycle(base, fc::kEraseSetup);
        bus.Write(m_flashBase + base + fc::kUnlockAddress1, 1, fc::kUnlockData1);
        bus.Write(m_flashBase + base + fc::kUnlockAddress2, 1, fc::kUnlockData2);
        bus.Write(m_flashBase + base, 1, fc::kSectorErase);
    } else {
        Cycle(0, fc::kEraseSetup);
        bus.Write(m_flashBase + fc::kUnlockAddress1, 1, fc::kUnlockData1);
        bus.Write(m_flashBase + fc::kUnlockAddress2, 1, fc::kUnlockData2);
        bus.Write(m_flashBase + fc::kUnlockAddress1, 1, fc::kChipErase);
    }
    ++job.nextErase;
    // The limit restarts with each erase, so it applies per sector, not per job.
    job.eraseDeadline = m_clock() + kEraseWaitLimit;
}

void SimFlashService::Cycle(uint32_t base, uint8_t command) {
    const SimLocalBus& bus = m_board.LocalBus();
    bus.Write(m_flashBase + base + fc::kUnlockAddress1, 1, fc::kUnlockData1);
    bus.Write(m_flashBase + base + fc::kUnlockAddress2, 1, fc::kUnlockData2);
    bus.Write(m_flashBase + base + fc::kUnlockAddress1, 1, command);
}

// Bytes go in as soon as they are written, so programming never waits.
bool SimFlashService::ProgramAll(const Job& job) {
    const SimLocalBus& bus = m_board.LocalBus();
    const uint32_t sector = job.part->sectorBytes;
    bool same = true;
    for (uint32_t i = 0; i < job.count; ++i) {
        const uint32_t at = job.offset + i;
        uint32_t data = 0, back = 0;
        if (!bus.Read(job.local + i, 1, data)) return false;
        // Each byte gets its own program cycle at its sector's base: byte 0x12345 with 64 KiB
        // sectors cycles at 0x10000.
        Cycle(at - at % sector, fc::kProgram);
        bus.Write(m_flashBase + at, 1, data);
        if (m_part->Busy()) return false;  // the byte never went in
        bus.Read(m_flashBase + at, 1, back);
        // A mismatch does not stop the loop; the remaining bytes are still programmed and the job
        // fails at the end.
        same &= back == data;
    }
    return same;
}

bool SimFlashService::ReadAll(const Job& job) {
    // Host read jobs arrive here unchecked, so the range is checked now.
    if (!InFlash(job.offset, job.count)) return false;
    const SimLocalBus& bus = m_board.LocalBus();
    for (uint32_t i = 0; i < job.count; ++i) {
        uint32_t data = 0;
        if (!bus.Read(m_flashBase + job.offset + i, 1, data) || !bus.Write(job.local + i, 1, data)) return false;
    }
    return true;
}

void SimFlashService::Finish(bool done) {
    // Taken before the job is dropped; a job with a part is a programming job.
    const bool forHost = m_job && m_job->forHost;
    const bool programmed = m_job && m_job->part;
    m_job.reset();
    m_lastDone = done;
    if (!forHost) return;
    Report(done);
    // After any programming job for the host, failed or not, a restarting monitor goes quiet and
    // forgets the answered request, so the host must request again once it is back.
    if (programmed && m_restartTime) {
        m_backAt = m_clock() + *m_restartTime;
        m_answered = false;
    }
}

bool SimFlashService::Restarting() {
    if (m_backAt && m_clock() >= *m_backAt) m_backAt.reset();
    return m_backAt.has_value();
}

void SimFlashService::Report(bool done) {
    // The work is still done, but no result or completion word is written, so the host waits until
    // it gives up.
    if (m_neverFinishes) return;
    // The result goes in before the completion word, so a host that sees the word reads the final
    // result.
    SetMailbox(fs::kResultMailbox, done ? fs::kSuccess : kFailure);
    SetMailbox(fs::kCompletionMailbox, fs::kDone);
}
