#pragma once
// 32-bit host addresses for the board's spaces. Console variables, the
// memory window and direct FLASH access hold such addresses; every load or
// store at one is resolved here to the window that owns it, so a number a
// user typed never becomes a pointer. An address outside every window is a
// fault the caller reports.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <span>
#include <vector>

// One unit to store at an offset of a window.
struct UnitStore {
    uint32_t offset;
    uint32_t value;
};

// What stands behind one window: simulated memory with side effects, or
// an mmap of a device resource. Offsets are relative to the window start and
// already checked against its size.
class HostWindowTarget {
public:
    virtual ~HostWindowTarget() = default;
    // width is 1, 2 or 4 bytes.
    virtual bool Load(uint32_t offset, int width, uint32_t& value) = 0;
    virtual bool Store(uint32_t offset, int width, uint32_t value) = 0;
    // Loads up to `count` consecutive units into `values` and returns how
    // many it loaded before the first refusal. Targets that guard each access
    // with a lock override it to take the lock once for the whole run.
    virtual size_t LoadUnits(uint32_t offset, int width, size_t count, uint32_t* values) {
        size_t loaded = 0;
        const auto unit = static_cast<uint32_t>(width);
        while (loaded < count && Load(offset, width, values[loaded])) {
            ++loaded;
            offset += unit;
        }
        return loaded;
    }
    // Stores the units in order, each of `width` bytes, and returns how many
    // it stored before the first refusal: a device's command sequence goes
    // out as one run that no other access splits. Targets that guard each
    // access with a lock override it to take the lock once for the run.
    virtual size_t StoreEach(int width, std::span<const UnitStore> stores) {
        size_t stored = 0;
        while (stored < stores.size() && Store(stores[stored].offset, width, stores[stored].value)) ++stored;
        return stored;
    }
};

// One window held for a long run of accesses inside it, such as the
// command cycles of FLASH programming: looked up once, and every access is
// still checked against the window's bounds. Offsets are relative to the
// window's host address. Holding it keeps the target alive even if the
// window is unmapped meanwhile.
class PinnedWindow {
public:
    PinnedWindow(uint32_t base, uint32_t size, std::shared_ptr<HostWindowTarget> target)
        : m_base(base), m_size(size), m_target(std::move(target)) {}

    uint32_t Base() const { return m_base; }
    // False outside the window, as HostWindowMap's are.
    bool Load(uint32_t offset, int width, uint32_t& value) const;
    bool Store(uint32_t offset, int width, uint32_t value) const;
    size_t LoadUnits(uint32_t offset, int width, size_t count, uint32_t* values) const;
    // The units up to the first one outside the window; returns how many were stored.
    size_t StoreEach(int width, std::span<const UnitStore> stores) const;

private:
    bool Inside(uint32_t offset, int width) const;

    uint32_t m_base;
    uint32_t m_size;
    std::shared_ptr<HostWindowTarget> m_target;
};

class HostWindowMap {
public:
    // Window addresses start here and are spaced on 16 MB boundaries with an
    // unmapped gap between windows, so running off one window faults.
    static constexpr uint32_t kFirstAddress = 0x10000000;
    static constexpr uint32_t kAlignment = 0x01000000;

    // Maps `size` bytes and returns the window's host address, or nullopt
    // when the 32-bit host space is full.
    std::optional<uint32_t> Map(uint32_t size, std::shared_ptr<HostWindowTarget> target);
    void Unmap(uint32_t hostAddress);

    // False when [address, address + width) is not inside one window, or the
    // target refuses the access.
    bool Load(uint32_t address, int width, uint32_t& value) const;
    bool Store(uint32_t address, int width, uint32_t value) const;
    // Up to `count` consecutive units from `address`, with one window lookup;
    // returns how many were loaded. The run stops at the end of the window
    // that holds its first unit, or where its target refuses.
    size_t LoadUnits(uint32_t address, int width, size_t count, uint32_t* values) const;
    bool Contains(uint32_t address, uint32_t length) const;
    // The window that holds `address`, or nothing.
    std::optional<PinnedWindow> Pin(uint32_t address) const;

private:
    struct Window {
        uint32_t base;
        uint32_t size;
        std::shared_ptr<HostWindowTarget> target;
    };
    const Window* Find(uint32_t address, uint32_t length) const;

    mutable std::shared_mutex m_lock;
    std::vector<Window> m_windows;  // sorted by base
};
