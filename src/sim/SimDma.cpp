/*
 * Runs the chip's DMA channels from register values described by each SimDmaChannel entry. A write
 * to a command register reaches CommandWritten, which clears the interrupt, aborts or starts
 * channels. Start copies count and addresses from the registers into per-channel state. Each Step
 * call then moves up to kBurstBytes per running channel, byte by byte, and Finish sets the done
 * bit and raises the interrupt when enabled. Host addresses fail until SetHostMemory has given a
 * memory. Reset returns every channel to idle and done.
 */
#include "sim/SimDma.h"

#include <algorithm>

#include "sim/SimChip.h"

namespace {

constexpr uint32_t kByteMask = 0xFF;

}  // namespace

SimDma::SimDma(SimChip& chip, std::span<const SimDmaChannel> channels)
    : m_chip(chip), m_channels(channels), m_state(channels.size()) {}

void SimDma::SetHostMemory(uint32_t physicalBase, std::shared_ptr<SimRam> memory) {
    m_hostBase = physicalBase;
    m_host = std::move(memory);
}

bool SimDma::IsCommandRegister(uint32_t offset) const {
    return std::any_of(m_channels.begin(), m_channels.end(), [offset](const SimDmaChannel& c) { return c.command == offset; });
}

uint32_t SimDma::CommandByte(size_t channel) const {
    const SimDmaChannel& c = m_channels[channel];
    // commandShift picks the channel's byte: with the shift at 8 and the register at 00001300h,
    // the byte is 13h.
    return (m_chip.Register(c.command) >> c.commandShift) & kByteMask;
}

void SimDma::SetCommandByte(size_t channel, uint32_t byte) {
    const SimDmaChannel& c = m_channels[channel];
    const uint32_t mask = kByteMask << c.commandShift;
    // Read-modify-write, so that a second channel sharing the register keeps its own byte.
    m_chip.SetRegister(c.command, (m_chip.Register(c.command) & ~mask) | ((byte << c.commandShift) & mask));
}

void SimDma::CommandWritten(uint32_t offset, uint32_t written) {
    for (size_t channel = 0; channel < m_channels.size(); ++channel) {
        const SimDmaChannel& c = m_channels[channel];
        if (c.command != offset) continue;
        // Only the one-shot bits come from the written value; the enable bit is read from the
        // register, which already holds the write.
        const uint32_t commands = (written >> c.commandShift) & kCommands;
        if (commands & kClearInterrupt && c.interruptRegister)
            m_chip.SetRegister(c.interruptRegister, m_chip.Register(c.interruptRegister) & ~c.interruptBit);
        // Abort runs before start, so one write carrying both stops a running channel and then
        // restarts it from fresh register values when the channel is enabled.
        if (commands & kAbort && m_state[channel].running) Finish(channel);
        if (commands & kStart && (CommandByte(channel) & kEnable) && !m_state[channel].running) Start(channel);
        // Commands act once; the done bit is the channel's.
        const uint32_t byte = CommandByte(channel) & ~(kCommands | kDone);
        // Writing 03h to an idle enabled channel with a non-zero count leaves 01h: the start bit
        // is gone and done is 0 while it runs.
        SetCommandByte(channel, byte | (m_state[channel].done ? kDone : 0));
    }
}

void SimDma::Start(size_t channel) {
    const SimDmaChannel& c = m_channels[channel];
    ChannelState& s = m_state[channel];
    s.remaining = m_chip.Register(c.count);
    // A zero count leaves the channel stopped and reporting done without passing through Finish.
    s.running = s.remaining != 0;
    s.done = !s.running;
    // A zero PCI-address offset in the table marks a local-to-local channel; it takes its
    // destination from its own register and ignores the direction bit.
    if (c.pciAddress == 0) {  // local to local
        s.source = m_chip.Register(c.localAddress);
        s.destination = m_chip.Register(c.destination);
        s.sourceOnHost = s.destinationOnHost = false;
        return;
    }
    // With kLocalToPci set in the descriptor, the local address is read and the PCI address
    // written; otherwise the reverse.
    const bool toHost = m_chip.Register(c.descriptor) & kLocalToPci;
    const uint32_t local = m_chip.Register(c.localAddress);
    const uint32_t host = m_chip.Register(c.pciAddress);
    s.source = toHost ? local : host;
    s.destination = toHost ? host : local;
    s.sourceOnHost = !toHost;
    s.destinationOnHost = toHost;
}

void SimDma::Finish(size_t channel) {
    const SimDmaChannel& c = m_channels[channel];
    m_state[channel].running = false;
    m_state[channel].done = true;
    SetCommandByte(channel, CommandByte(channel) | kDone);
    // The interrupt is raised only for a channel with an interrupt register and with its
    // done-enable bit set in the mode register.
    if (c.interruptRegister && (m_chip.Register(c.mode) & c.doneInterruptEnable))
        m_chip.SetRegister(c.interruptRegister, m_chip.Register(c.interruptRegister) | c.interruptBit);
}

bool SimDma::ReadByte(uint32_t address, bool onHost, uint8_t& byte) const {
    uint32_t value = 0;
    if (onHost) {
        // With base 10000000h and size 1000h, address 10000FFFh reaches offset FFFh, and 10001000h
        // fails; the lower-bound check runs first, so the subtraction cannot wrap.
        if (!m_host || address < m_hostBase || address - m_hostBase >= m_host->Size()) return false;
        byte = m_host->Byte(address - m_hostBase);
        return true;
    }
    if (!m_chip.LocalBus().Read(address, 1, value)) return false;
    byte = static_cast<uint8_t>(value);
    return true;
}

bool SimDma::WriteByte(uint32_t address, bool onHost, uint8_t byte) const {
    if (onHost) {
        if (!m_host || address < m_hostBase || address - m_hostBase >= m_host->Size()) return false;
        m_host->SetByte(address - m_hostBase, byte);
        return true;
    }
    return m_chip.LocalBus().Write(address, 1, byte);
}

void SimDma::Step() {
    for (size_t channel = 0; channel < m_channels.size(); ++channel) {
        ChannelState& s = m_state[channel];
        if (!s.running) continue;
        // A count of 250h moves as 100h, 100h and 50h, and finishes on the third Step.
        const uint32_t burst = std::min(s.remaining, kBurstBytes);
        for (uint32_t i = 0; i < burst; ++i) {
            uint8_t byte = 0;
            // An address nothing answers ends the transfer where it stands.
            if (!ReadByte(s.source, s.sourceOnHost, byte) || !WriteByte(s.destination, s.destinationOnHost, byte)) {
                // Setting remaining to zero lets Finish below report the partial transfer as done.
                s.remaining = 0;
                break;
            }
            ++s.source;
            ++s.destination;
            --s.remaining;
        }
        if (s.remaining == 0) Finish(channel);
    }
}

void SimDma::Reset() {
    for (ChannelState& s : m_state) s = {};
    // Command bytes get the done bit back, matching the idle state's done flag.
    for (size_t channel = 0; channel < m_channels.size(); ++channel) SetCommandByte(channel, CommandByte(channel) | kDone);
}
