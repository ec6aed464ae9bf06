#pragma once
// What a monitor command handler works with: the device state, the console's
// variables and memory access, interactive entry, and the console output.

#include <atomic>
#include <functional>
#include <string_view>

#include "access/DeviceContext.h"
#include "access/TextSink.h"
#include "console/ConsoleMemory.h"
#include "console/ConsoleVariables.h"
#include "console/EntryEditor.h"
#include "console/Expression.h"

struct CommandContext {
    DeviceContext& device;
    ConsoleVariables& variables;
    ConsoleMemory& memory;
    EntryEditor& entry;
    TextSink& out;
    // Set when the console closes: long displays give up early.
    const std::atomic<bool>& closing;
    // Set by Ctrl-C: the running command gives up early.
    const std::atomic<bool>& interrupted;
    // Asks the main window to close, as its close button does.
    std::function<void()> requestClose;

    void Write(std::string_view text) const { out.AppendText(text.data(), text.size()); }
    bool Evaluate(std::string_view token, uint32_t& value) const { return EvaluateExpression(token, variables, value); }
    // A long command stops where it stands.
    bool GivingUp() const { return closing || interrupted; }
    bool SerialMode() const { return device.m_mode == ModeSerial; }
    bool BoardConnected() const { return device.m_mode != ModeNone && device.m_pAccess.load() != nullptr; }
};

// The device library's width code of a 1, 2 or 4 byte port access.
inline int PortWidthCode(int width) { return width == 1 ? QivWidth8 : width == 2 ? QivWidth16 : QivWidth32; }
