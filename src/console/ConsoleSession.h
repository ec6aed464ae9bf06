#pragma once
// Everything of the console pane but its drawing: the text grid, line
// editing, interactive entry, the variables and the command engine, and the
// key front end that decides where a typed key goes. The Qt pane and the
// headless console both drive it.

#include <functional>

#include "access/DeviceContext.h"
#include "access/Sleeper.h"
#include "console/CommandEngine.h"
#include "console/ConsoleMemory.h"
#include "console/ConsoleVariables.h"
#include "console/EntryEditor.h"
#include "console/LineEditor.h"
#include "console/TextGrid.h"

class ConsoleSession {
public:
    // Writes the prompt and starts the command worker. `pacing` spaces the
    // runs of commands; `requestClose` is called on the worker by "quit".
    ConsoleSession(DeviceContext& ctx, Sleeper& pacing, std::function<void()> requestClose);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    TextGrid& Grid() { return m_grid; }
    const ConsoleVariables& Variables() const { return m_variables; }
    CommandEngine& Engine() { return m_engine; }

    // Every character typed into the console, Enter as '\r', Backspace as '\b'.
    void KeyChar(char key);
    // A key pressed while a command repeats stops the repeat and is used up;
    // false (the key goes on to the editor) when nothing repeats.
    bool KeyStopsRepeat();
    void HistoryPrevious() { m_editor.RecallPrevious(); }
    void HistoryNext() { m_editor.RecallNext(); }
    // Blank grid, cursor home, prompt.
    void Clear();

    // The refresh-variables notification: reload now.
    bool RefreshVariables() { return m_memory.RefreshVariables(); }
    // The variables-changed notification: reload before the next memory command.
    void MarkVariablesChanged() { m_memory.MarkVariablesChanged(); }

    // Ends a running repeat and the worker; idempotent.
    void Close() { m_engine.Stop(); }

private:
    void Write(std::string_view text) { m_grid.Append(text); }

    DeviceContext& m_ctx;
    TextGrid m_grid{GridFlavour::Console};
    ConsoleVariables m_variables;
    ConsoleMemory m_memory;
    EntryEditor m_entry;
    LineEditor m_editor;
    CommandEngine m_engine;
};
