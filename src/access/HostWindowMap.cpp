/*
 * Hands out 32-bit host addresses for target windows and routes each access to the window that
 * holds it. Windows are kept sorted by base. Map and Unmap take the lock exclusively, while
 * lookups and accesses share it. Find expects its caller to hold the lock. A PinnedWindow copies a
 * window's bounds and shared target, so it keeps working without the lock and after an Unmap.
 */
#include "access/HostWindowMap.h"

#include <algorithm>
#include <mutex>

namespace {

// Rounds up to a multiple, e.g. AlignUp(0x11001000, 0x01000000) is 0x12000000.
uint64_t AlignUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

bool ValidWidth(int width) { return width == 1 || width == 2 || width == 4; }

}  // namespace

std::optional<uint32_t> HostWindowMap::Map(uint32_t size, std::shared_ptr<HostWindowTarget> target) {
    if (size == 0 || !target) return std::nullopt;
    std::unique_lock lock(m_lock);
    // First fit in address order; one alignment unit of gap after each window.
    uint64_t candidate = kFirstAddress;
    auto insertAt = m_windows.begin();
    for (; insertAt != m_windows.end(); ++insertAt) {
        // A gap fits before this window only if the new window plus one full alignment unit ends
        // at or below its base.
        if (candidate + size + kAlignment <= insertAt->base) break;
        // Example: with one window at 0x10000000 of size 0x1000, a new window gets
        // AlignUp(0x10000000 + 0x1000 + 0x01000000) = 0x12000000.
        candidate = AlignUp(uint64_t{insertAt->base} + insertAt->size + kAlignment, kAlignment);
    }
    // The arithmetic is in 64 bits, so a window that would run past 4 GB is refused rather than
    // wrapping.
    if (candidate + size > 0x100000000ull) return std::nullopt;
    const auto base = static_cast<uint32_t>(candidate);
    m_windows.insert(insertAt, Window{base, size, std::move(target)});
    return base;
}

void HostWindowMap::Unmap(uint32_t hostAddress) {
    std::unique_lock lock(m_lock);
    // Only a window starting exactly at hostAddress is removed; any other address leaves the map
    // unchanged.
    std::erase_if(m_windows, [&](const Window& w) { return w.base == hostAddress; });
}

const HostWindowMap::Window* HostWindowMap::Find(uint32_t address, uint32_t length) const {
    for (const auto& w : m_windows) {
        // The whole range must lie inside one window; the sums are 64-bit so ranges near
        // 0xFFFFFFFF do not wrap.
        if (address >= w.base && uint64_t{address} + length <= uint64_t{w.base} + w.size) return &w;
    }
    return nullptr;
}

bool HostWindowMap::Load(uint32_t address, int width, uint32_t& value) const {
    if (!ValidWidth(width)) return false;
    std::shared_lock lock(m_lock);
    const Window* w = Find(address, static_cast<uint32_t>(width));
    return w && w->target->Load(address - w->base, width, value);
}

bool HostWindowMap::Store(uint32_t address, int width, uint32_t value) const {
    if (!ValidWidth(width)) return false;
    std::shared_lock lock(m_lock);
    const Window* w = Find(address, static_cast<uint32_t>(width));
    return w && w->target->Store(address - w->base, width, value);
}

size_t HostWindowMap::LoadUnits(uint32_t address, int width, size_t count, uint32_t* values) const {
    if (!ValidWidth(width)) return 0;
    std::shared_lock lock(m_lock);
    const Window* w = Find(address, static_cast<uint32_t>(width));
    if (!w) return 0;
    // Example: base 0x10000000, size 0x10, address 0x1000000C, width 4 gives one unit, so count 10
    // is clamped to 1.
    const uint64_t unitsInWindow = (uint64_t{w->base} + w->size - address) / static_cast<uint64_t>(width);
    return w->target->LoadUnits(address - w->base, width, std::min<uint64_t>(count, unitsInWindow), values);
}

bool HostWindowMap::Contains(uint32_t address, uint32_t length) const {
    std::shared_lock lock(m_lock);
    return Find(address, length) != nullptr;
}

std::optional<PinnedWindow> HostWindowMap::Pin(uint32_t address) const {
    std::shared_lock lock(m_lock);
    // A length of 1 suffices here, since each later access is checked by Inside.
    const Window* w = Find(address, 1);
    if (!w) return std::nullopt;
    return PinnedWindow(w->base, w->size, w->target);
}

bool PinnedWindow::Inside(uint32_t offset, int width) const {
    return ValidWidth(width) && uint64_t{offset} + static_cast<uint32_t>(width) <= m_size;
}

bool PinnedWindow::Load(uint32_t offset, int width, uint32_t& value) const {
    return Inside(offset, width) && m_target->Load(offset, width, value);
}

bool PinnedWindow::Store(uint32_t offset, int width, uint32_t value) const {
    return Inside(offset, width) && m_target->Store(offset, width, value);
}

size_t PinnedWindow::LoadUnits(uint32_t offset, int width, size_t count, uint32_t* values) const {
    if (!Inside(offset, width)) return 0;
    const uint64_t unitsInWindow = (uint64_t{m_size} - offset) / static_cast<uint64_t>(width);
    return m_target->LoadUnits(offset, width, std::min<uint64_t>(count, unitsInWindow), values);
}

size_t PinnedWindow::StoreEach(int width, std::span<const UnitStore> stores) const {
    const auto outside = std::find_if(stores.begin(), stores.end(),
                                      [&](const UnitStore& store) { return !Inside(store.offset, width); });
    // Only stores before the first out-of-window unit are passed on; later ones are dropped even
    // if they lie inside.
    return m_target->StoreEach(width, stores.first(static_cast<size_t>(outside - stores.begin())));
}
