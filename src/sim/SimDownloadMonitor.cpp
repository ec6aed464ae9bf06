/*
 * Follows the download handshake from the chip's PCI-side hooks. PciWrote watches the handshake
 * mailbox and the control register; once an announced download's IOP leaves software reset with
 * its CPU free, it sets a ready time. BeforePciRead posts the ready value when that time has
 * passed, so the host finds it on its next read.
 */
#include "sim/SimDownloadMonitor.h"

#include <utility>

#include "download/MonitorMailboxes.h"
#include "sim/SimBoard.h"

namespace mb = monitor_mailbox;

SimDownloadMonitor::SimDownloadMonitor(SimBoard& board) : m_board(board) {}

uint32_t SimDownloadMonitor::Mailbox(uint32_t n) const {
    const auto offset = m_board.Chip().MailboxOffset(n);
    // A chip without that mailbox reads as 0.
    return offset ? m_board.Chip().Register(*offset) : 0;
}

void SimDownloadMonitor::PciWrote(uint32_t offset) {
    SimChip& chip = m_board.Chip();
    if (offset == chip.MailboxOffset(mb::kPciHandshake)) {
        const uint32_t request = Mailbox(mb::kPciHandshake);
        if (request == mb::kPciAnnounce) {
            m_announced = true;
            m_ready = false;
        } else if (request == mb::kPciStart && m_ready) {
            m_ready = false;
            m_startedEntry = Mailbox(mb::kPciEntryPoint);
            ++m_starts;
        }
        return;
    }
    if (offset != chip.Facts().control) return;
    if (chip.Register(offset) & kControlSoftwareReset) {
        m_inReset = true;
        return;
    }
    // The IOP runs its monitor once the reset is over and its CPU is free.
    if (!m_inReset || m_board.CpuHeld()) return;
    m_inReset = false;
    // std::exchange consumes the announcement, so a later reset without a fresh announce does not
    // arm the ready time again.
    if (std::exchange(m_announced, false)) m_readyAt = m_clock() + m_startUp;
}

void SimDownloadMonitor::BeforePciRead() {
    if (!m_readyAt || m_clock() < *m_readyAt) return;
    m_readyAt.reset();
    m_ready = true;
    if (const auto offset = m_board.Chip().MailboxOffset(mb::kPciHandshake))
        m_board.Chip().WriteRegister(*offset, mb::kPciReady, SimSide::Local);
}
