#include "sim/SimHostWindows.h"

namespace {

class RegisterWindow : public HostWindowTarget {
public:
    explicit RegisterWindow(std::shared_ptr<SimBoard> board) : m_board(std::move(board)) {}

    bool Load(uint32_t offset, int width, uint32_t& value) override {
        auto lock = m_board->Lock();
        return m_board->Chip().LoadRegister(offset, width, value);
    }
    bool Store(uint32_t offset, int width, uint32_t value) override {
        auto lock = m_board->Lock();
        return m_board->Chip().StoreRegister(offset, width, value, SimSide::Pci);
    }

private:
    std::shared_ptr<SimBoard> m_board;
};

class LocalSpaceWindow : public HostWindowTarget {
public:
    LocalSpaceWindow(std::shared_ptr<SimBoard> board, uint32_t space) : m_board(std::move(board)), m_space(space) {}

    bool Load(uint32_t offset, int width, uint32_t& value) override {
        auto lock = m_board->Lock();
        const auto address = m_board->Chip().LocalAddress(m_space, offset);
        return address && m_board->LocalBus().Read(*address, width, value);
    }
    bool Store(uint32_t offset, int width, uint32_t value) override {
        auto lock = m_board->Lock();
        const auto address = m_board->Chip().LocalAddress(m_space, offset);
        return address && m_board->LocalBus().Write(*address, width, value);
    }

private:
    std::shared_ptr<SimBoard> m_board;
    uint32_t m_space;
};

class CommonBufferWindow : public HostWindowTarget {
public:
    explicit CommonBufferWindow(std::shared_ptr<SimBoard> board) : m_board(std::move(board)) {}

    bool Load(uint32_t offset, int width, uint32_t& value) override {
        auto lock = m_board->Lock();
        return m_board->CommonBuffer().Read(offset, width, value);
    }
    bool Store(uint32_t offset, int width, uint32_t value) override {
        auto lock = m_board->Lock();
        return m_board->CommonBuffer().Write(offset, width, value);
    }

private:
    std::shared_ptr<SimBoard> m_board;
};

}  // namespace

std::shared_ptr<HostWindowTarget> MakeBarWindow(std::shared_ptr<SimBoard> board, size_t bar) {
    if (board->BarSize(bar) == 0) return nullptr;
    const SimBar& kind = board->Bar(bar);
    switch (kind.kind) {
        case SimBarKind::Registers:
        case SimBarKind::IoRegisters: return std::make_shared<RegisterWindow>(std::move(board));
        case SimBarKind::LocalSpace: return std::make_shared<LocalSpaceWindow>(std::move(board), kind.space);
        case SimBarKind::None: break;
    }
    return nullptr;
}

std::shared_ptr<HostWindowTarget> MakeCommonBufferWindow(std::shared_ptr<SimBoard> board) {
    return std::make_shared<CommonBufferWindow>(std::move(board));
}
