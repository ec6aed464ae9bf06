#pragma once
// The board's local bus behind the chip: an address decoder with devices
// attached at local addresses (RAM, a CPU hold latch, FLASH parts). Every
// access of 1, 2 or 4 bytes is decoded to the one device that holds it;
// multi-byte units are little-endian. An address no device holds fails.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/ZeroPages.h"

class SimLocalDevice {
public:
    virtual ~SimLocalDevice() = default;
    // offset is relative to the device's base and inside its size; width 1, 2 or 4.
    virtual bool Read(uint32_t offset, int width, uint32_t& value) = 0;
    virtual bool Write(uint32_t offset, int width, uint32_t value) = 0;
    // Up to `count` consecutive units from `offset`, all inside the device;
    // returns how many were read before the first refusal.
    virtual size_t ReadUnits(uint32_t offset, int width, size_t count, uint32_t* values);
    // The local bus reset the chip drives during a software reset.
    virtual void LocalReset() {}
};

// RAM that powers up as zeros; its pages cost nothing until first written.
class SimRam : public SimLocalDevice {
public:
    explicit SimRam(uint32_t size) : m_bytes(size) {}
    bool Read(uint32_t offset, int width, uint32_t& value) override;
    bool Write(uint32_t offset, int width, uint32_t value) override;
    size_t ReadUnits(uint32_t offset, int width, size_t count, uint32_t* values) override;
    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.Size()); }
    // Throw std::out_of_range past the end.
    uint8_t Byte(uint32_t offset) const { return m_bytes[Checked(offset)]; }
    void SetByte(uint32_t offset, uint8_t value) { m_bytes[Checked(offset)] = value; }

private:
    uint32_t Checked(uint32_t offset) const;

    ZeroPages m_bytes;
};

// A byte latch that holds the local CPU in reset while bit 0 is set; a local
// bus reset releases it.
class SimHoldLatch : public SimLocalDevice {
public:
    bool Read(uint32_t offset, int width, uint32_t& value) override;
    bool Write(uint32_t offset, int width, uint32_t value) override;
    void LocalReset() override { m_held = false; }
    bool Held() const { return m_held; }
    void SetHeld(bool held) { m_held = held; }

private:
    bool m_held = false;
};

class SimLocalBus {
public:
    // False when [base, base + size) overlaps a device already attached or
    // runs past the 32-bit local address space.
    bool Attach(uint32_t base, uint32_t size, std::shared_ptr<SimLocalDevice> device);

    bool Read(uint32_t address, int width, uint32_t& value) const;
    bool Write(uint32_t address, int width, uint32_t value) const;
    // Up to `count` consecutive units from `address`, decoded once per
    // device they fall in; returns how many were read before the first unit
    // no device holds or its device refuses.
    size_t ReadUnits(uint32_t address, int width, size_t count, uint32_t* values) const;
    // True when every byte of [address, address + length) belongs to a device.
    bool Decodes(uint32_t address, uint32_t length) const;
    void LocalReset() const;

private:
    struct Slot {
        uint32_t base;
        uint32_t size;
        std::shared_ptr<SimLocalDevice> device;
    };
    const Slot* Find(uint32_t address, uint32_t length) const;

    std::vector<Slot> m_slots;
};
