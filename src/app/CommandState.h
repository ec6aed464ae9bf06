#pragma once
// Which of the main window's commands are available: two groups of enable
// flags, set by mode and cleared while tool windows are open, and one slot
// per kind of tool window so that each kind is open at most once.

#include <array>
#include <cstdint>
#include <functional>

#include "access/ChipTypes.h"
#include "app/FrameTables.h"

struct ModeFlags {
    bool connect = false;
    bool select = false;
    bool download = false;
    bool reset = false;
    bool memory = false;
    bool properties = false;
    bool operator==(const ModeFlags&) const = default;
};

struct RegisterFlags {
    bool regs6271 = false;
    bool regs6273 = false;
    bool regsQ620 = false;
    bool q620Cpu = false;
    bool eeprom = false;
    bool operator==(const RegisterFlags&) const = default;
};

// An open modeless tool window as the slots see it.
class ToolWindow {
public:
    virtual ~ToolWindow() = default;
    // Raises the window (restoring it when minimised) instead of opening a second one.
    virtual void BringToFront() = 0;
};

class CCommandState {
public:
    // `viewAvailable` tells whether a tool window of a view number can be
    // made at all; a command whose window cannot stays disabled.
    explicit CCommandState(std::function<bool(int viewNumber)> viewAvailable = {});

    void SetForMode(CommMode mode);
    void DisableAll();

    const ModeFlags& Mode() const { return m_mode; }
    const RegisterFlags& Registers() const { return m_regs; }
    bool FlagSet(CommandFlag flag) const;

    // Whether a command of the Command menu, a register menu, the connect
    // button or Properties is enabled with `chip` as the current chip type.
    bool IsEnabled(uint32_t commandId, ChipType chip) const;

    // Opens a tool window at most once: an open one is brought to the front,
    // otherwise `create` makes it (nothing when it fails) and the mode-level
    // commands become unavailable. Returns the window in the slot.
    ToolWindow* Open(int viewNumber, CommMode mode, const std::function<ToolWindow*()>& create);
    // A tool window has closed; with none left open every command comes back
    // for `mode`.
    void ViewClosed(int viewNumber, CommMode mode);

    bool AnyOpen() const;

private:
    bool ViewAvailable(int viewNumber) const {
        return FindToolView(viewNumber) && (!m_viewAvailable || m_viewAvailable(viewNumber));
    }

    std::function<bool(int)> m_viewAvailable;
    ModeFlags m_mode;
    RegisterFlags m_regs;
    std::array<ToolWindow*, kViewNumberLimit> m_slots{};  // by view number
};
