#pragma once
// The DMA channels of a simulated chip. A channel moves data between the
// board's local bus and the host's DMA scratch buffer (or, on a local
// channel, from one local address to another) once it is enabled and
// started through its command/status bits. Time passes with every access of
// the register file: each lets every running channel move one burst, so a
// transfer can be watched in progress and aborted before it completes.
//
// The command bits (start, abort, clear interrupt) act once and read back
// as 0; the done bit is the channel's own and ignores writes.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sim/SimChipTable.h"
#include "sim/SimLocalBus.h"

class SimChip;

class SimDma {
public:
    static constexpr uint32_t kBurstBytes = 0x100;
    // Command/status bits, relative to the channel's byte.
    static constexpr uint32_t kEnable = 1u << 0;
    static constexpr uint32_t kStart = 1u << 1;
    static constexpr uint32_t kAbort = 1u << 2;
    static constexpr uint32_t kClearInterrupt = 1u << 3;
    static constexpr uint32_t kDone = 1u << 4;
    static constexpr uint32_t kCommands = kStart | kAbort | kClearInterrupt;
    // Local-to-PCI in the descriptor pointer.
    static constexpr uint32_t kLocalToPci = 1u << 3;

    SimDma(SimChip& chip, std::span<const SimDmaChannel> channels);

    // The host memory a PCI address of a transfer reaches.
    void SetHostMemory(uint32_t physicalBase, std::shared_ptr<SimRam> memory);

    // Whether `offset` holds a channel's command/status bits.
    bool IsCommandRegister(uint32_t offset) const;
    // After the register at `offset` took `written`: runs its commands and
    // puts the done bits back.
    void CommandWritten(uint32_t offset, uint32_t written);
    // One burst of every running channel.
    void Step();
    bool Running(size_t channel) const { return m_state.at(channel).running; }
    // The chip's reset stops every channel.
    void Reset();

private:
    struct ChannelState {
        bool running = false;
        bool done = true;  // an idle channel reports done
        uint32_t source = 0;
        uint32_t destination = 0;
        uint32_t remaining = 0;
        bool sourceOnHost = false;
        bool destinationOnHost = false;
    };

    void Start(size_t channel);
    void Finish(size_t channel);
    // One byte between the local bus and host memory; false where neither holds the address.
    bool ReadByte(uint32_t address, bool onHost, uint8_t& byte) const;
    bool WriteByte(uint32_t address, bool onHost, uint8_t byte) const;
    uint32_t CommandByte(size_t channel) const;
    void SetCommandByte(size_t channel, uint32_t byte);

    SimChip& m_chip;
    std::span<const SimDmaChannel> m_channels;
    std::vector<ChannelState> m_state;
    uint32_t m_hostBase = 0;
    std::shared_ptr<SimRam> m_host;
};
