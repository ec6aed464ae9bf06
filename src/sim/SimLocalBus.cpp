/*
 * Implements the local bus decoder and its devices. SimLocalBus keeps slots in attach order and
 * sends each access to the first slot that holds all of it, with the address made relative to that
 * slot's base. Devices serve single reads and writes plus a run read; the default run read goes
 * unit by unit, while SimRam's reads straight from its bytes. Units are little-endian throughout.
 */
#include "sim/SimLocalBus.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

namespace {

bool ValidWidth(int width) { return width == 1 || width == 2 || width == 4; }

}  // namespace

size_t SimLocalDevice::ReadUnits(uint32_t offset, int width, size_t count, uint32_t* values) {
    size_t read = 0;
    // Stops at the first unit the device refuses and returns how many were read.
    for (; read < count && Read(offset, width, values[read]); ++read) offset += static_cast<uint32_t>(width);
    return read;
}

size_t SimRam::ReadUnits(uint32_t offset, int width, size_t count, uint32_t* values) {
    if (!ValidWidth(width) || offset > m_bytes.Size()) return 0;
    // Clips to whole units inside the RAM: with 0x100 bytes, width 4 and offset 0xF8 at most 2
    // units are read, and offset 0xFE gives none.
    count = std::min(count, (m_bytes.Size() - offset) / static_cast<size_t>(width));
    const uint8_t* bytes = m_bytes.Data() + offset;
    // Each width with its own constant byte count, which unrolls.
    const auto load = [&](auto unitBytes) {
        for (size_t i = 0; i < count; ++i, bytes += unitBytes) {
            uint32_t value = 0;
            // Built from the highest byte down, so bytes 11h 22h at width 2 give 2211h.
            for (int b = unitBytes - 1; b >= 0; --b) value = value << 8 | bytes[b];
            values[i] = value;
        }
    };
    switch (width) {
        case 1: load(std::integral_constant<int, 1>{}); break;
        case 2: load(std::integral_constant<int, 2>{}); break;
        default: load(std::integral_constant<int, 4>{}); break;
    }
    return count;
}

uint32_t SimRam::Checked(uint32_t offset) const {
    if (offset >= m_bytes.Size()) throw std::out_of_range("SimRam: offset past the end");
    return offset;
}

bool SimRam::Read(uint32_t offset, int width, uint32_t& value) {
    value = 0;
    // No range check here; the bus calls only with the unit inside the RAM, which Find ensures.
    for (int i = width - 1; i >= 0; --i) value = value << 8 | m_bytes[offset + static_cast<uint32_t>(i)];
    return true;
}

bool SimRam::Write(uint32_t offset, int width, uint32_t value) {
    for (int i = 0; i < width; ++i) m_bytes[offset + static_cast<uint32_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    return true;
}

bool SimHoldLatch::Read(uint32_t /*offset*/, int width, uint32_t& value) {
    value = m_held ? 1 : 0;
    // Any offset reads the latch; at a width other than 1, value is still set but the read reports
    // failure.
    return width == 1;
}

bool SimHoldLatch::Write(uint32_t /*offset*/, int width, uint32_t value) {
    if (width != 1) return false;
    m_held = (value & 1) != 0;
    return true;
}

bool SimLocalBus::Attach(uint32_t base, uint32_t size, std::shared_ptr<SimLocalDevice> device) {
    // The end is taken in 64 bits, so a device may end exactly at 2^32: base 0xFFFF0000 with size
    // 0x10000 is accepted, one byte more is not.
    const uint64_t end = uint64_t{base} + size;
    if (size == 0 || !device || end > 0x100000000ull) return false;
    const bool overlaps = std::any_of(m_slots.begin(), m_slots.end(), [&](const Slot& s) {
        // Half-open ranges overlap only when each starts before the other ends, so touching ranges
        // may both attach.
        return base < uint64_t{s.base} + s.size && s.base < end;
    });
    if (overlaps) return false;
    m_slots.push_back(Slot{base, size, std::move(device)});
    return true;
}

const SimLocalBus::Slot* SimLocalBus::Find(uint32_t address, uint32_t length) const {
    for (const auto& s : m_slots)
        if (address >= s.base && uint64_t{address} + length <= uint64_t{s.base} + s.size) return &s;
    return nullptr;
}

bool SimLocalBus::Read(uint32_t address, int width, uint32_t& value) const {
    if (!ValidWidth(width)) return false;
    const Slot* s = Find(address, static_cast<uint32_t>(width));
    return s && s->device->Read(address - s->base, width, value);
}

size_t SimLocalBus::ReadUnits(uint32_t address, int width, size_t count, uint32_t* values) const {
    if (!ValidWidth(width)) return 0;
    const auto unit = static_cast<uint32_t>(width);
    size_t read = 0;
    while (read < count) {
        const Slot* s = Find(address, unit);
        if (!s) break;
        // Units left before this slot ends: a slot ending at 0x1000, address 0xFFC and width 4
        // give 1.
        const uint64_t unitsInSlot = (uint64_t{s->base} + s->size - address) / unit;
        const auto wanted = static_cast<size_t>(std::min<uint64_t>(count - read, unitsInSlot));
        const size_t got = s->device->ReadUnits(address - s->base, width, wanted, values + read);
        read += got;
        const uint64_t next = uint64_t{address} + uint64_t{got} * unit;
        // A short read, or a run past the 32-bit space, ends the run; otherwise it goes on into
        // whichever slot holds the next address.
        if (got < wanted || next > UINT32_MAX) break;
        address = static_cast<uint32_t>(next);
    }
    return read;
}

bool SimLocalBus::Write(uint32_t address, int width, uint32_t value) const {
    if (!ValidWidth(width)) return false;
    const Slot* s = Find(address, static_cast<uint32_t>(width));
    return s && s->device->Write(address - s->base, width, value);
}

bool SimLocalBus::Decodes(uint32_t address, uint32_t length) const {
    uint64_t at = address;
    const uint64_t end = uint64_t{address} + length;
    if (end > 0x100000000ull) return false;
    while (at < end) {
        const Slot* s = Find(static_cast<uint32_t>(at), 1);
        if (!s) return false;
        // Jumps to the end of the slot found, so adjacent devices cover a range together and any
        // gap fails; a zero length is true.
        at = uint64_t{s->base} + s->size;
    }
    return true;
}

void SimLocalBus::LocalReset() const {
    for (const auto& s : m_slots) s.device->LocalReset();
}
