/*
 * Puts a simulated board behind host windows. Each BoardWindow serves one kind (the chip's
 * registers, one local space, or the DMA buffer); every public call takes the board's lock, then
 * hands single units to LoadLocked or StoreLocked. Bulk loads and stores on a local space
 * translate once and go straight to the local bus when they can, otherwise falling back to one
 * unit at a time. MakeBarWindow picks the kind from the board's base address register.
 */
#include "sim/SimHostWindows.h"

namespace {

class BoardWindow : public HostWindowTarget {
public:
    enum class Kind { Registers, LocalSpace, CommonBuffer };

    BoardWindow(std::shared_ptr<SimBoard> board, Kind kind, uint32_t space = 0)
        : m_board(std::move(board)), m_kind(kind), m_space(space) {}

    bool Load(uint32_t offset, int width, uint32_t& value) override {
        auto lock = m_board->Lock();
        return LoadLocked(offset, width, value);
    }

    size_t LoadUnits(uint32_t offset, int width, size_t count, uint32_t* values) override {
        auto lock = m_board->Lock();
        const auto unit = static_cast<uint32_t>(width);
        size_t loaded = 0;
        // The buffer reads its own run, with no translation.
        if (m_kind == Kind::CommonBuffer) return m_board->CommonBuffer().ReadUnits(offset, width, count, values);
        if (m_kind == Kind::LocalSpace && count > 0) {
            // A space maps offsets linearly: when the whole run lies in it,
            // its units follow one another on the local bus.
            const auto bytes = static_cast<uint32_t>(count) * unit;
            // LocalAddress is given the run's byte count, so it yields an address only when the
            // whole run translates; count 4 at width 4 asks for 16 bytes.
            if (const auto first = m_board->Chip().LocalAddress(m_space, offset, bytes))
                return m_board->LocalBus().ReadUnits(*first, width, count, values);
        }
        // Register windows, and runs that do not translate whole, go one unit at a time, stopping
        // at the first refusal and returning how many went.
        for (; loaded < count && LoadLocked(offset, width, values[loaded]); ++loaded) offset += unit;
        return loaded;
    }

    bool Store(uint32_t offset, int width, uint32_t value) override {
        auto lock = m_board->Lock();
        return StoreLocked(offset, width, value);
    }

    size_t StoreEach(int width, std::span<const UnitStore> stores) override {
        auto lock = m_board->Lock();
        size_t stored = 0;
        if (m_kind == Kind::LocalSpace && !stores.empty()) {
            // Stores to the local bus leave the chip's registers alone, so the
            // space maps every unit of the run as it maps the first.
            const auto local = m_board->Chip().LocalSpaceRange(m_space);
            for (; local && stored < stores.size(); ++stored) {
                const UnitStore& store = stores[stored];
                // Each offset is checked against the range's size and added to its base; the first
                // bad offset or refused write ends the run, and earlier stores stay done.
                if (store.offset >= local->size || !m_board->LocalBus().Write(local->base + store.offset, width, store.value))
                    break;
            }
            return stored;
        }
        while (stored < stores.size() && StoreLocked(stores[stored].offset, width, stores[stored].value)) ++stored;
        return stored;
    }

private:
    // The caller holds the board's lock.
    bool StoreLocked(uint32_t offset, int width, uint32_t value) {
        switch (m_kind) {
            case Kind::Registers: return m_board->Chip().StoreRegister(offset, width, value, SimSide::Pci);
            case Kind::LocalSpace: {
                // Translation uses the chip's range and remap registers at the moment of the
                // access.
                const auto address = m_board->Chip().LocalAddress(m_space, offset);
                return address && m_board->LocalBus().Write(*address, width, value);
            }
            case Kind::CommonBuffer: return m_board->CommonBuffer().Write(offset, width, value);
        }
        return false;
    }

    // The caller holds the board's lock.
    bool LoadLocked(uint32_t offset, int width, uint32_t& value) {
        switch (m_kind) {
            case Kind::Registers: return m_board->Chip().LoadRegister(offset, width, value);
            case Kind::LocalSpace: {
                const auto address = m_board->Chip().LocalAddress(m_space, offset);
                return address && m_board->LocalBus().Read(*address, width, value);
            }
            case Kind::CommonBuffer: return m_board->CommonBuffer().Read(offset, width, value);
        }
        return false;
    }

    std::shared_ptr<SimBoard> m_board;
    Kind m_kind;
    uint32_t m_space;
};

}  // namespace

std::shared_ptr<HostWindowTarget> MakeBarWindow(std::shared_ptr<SimBoard> board, size_t bar) {
    // A base address register of size 0 gets no window.
    if (board->BarSize(bar) == 0) return nullptr;
    const SimBar& kind = board->Bar(bar);
    switch (kind.kind) {
        case SimBarKind::Registers:
        // Memory and I/O register BARs share one window kind over the same register file.
        case SimBarKind::IoRegisters: return std::make_shared<BoardWindow>(std::move(board), BoardWindow::Kind::Registers);
        case SimBarKind::LocalSpace:
            return std::make_shared<BoardWindow>(std::move(board), BoardWindow::Kind::LocalSpace, kind.space);
        case SimBarKind::None: break;
    }
    return nullptr;
}

std::shared_ptr<HostWindowTarget> MakeCommonBufferWindow(std::shared_ptr<SimBoard> board) {
    return std::make_shared<BoardWindow>(std::move(board), BoardWindow::Kind::CommonBuffer);
}
