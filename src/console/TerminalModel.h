#pragma once
// The serial terminal pane without its drawing: a grid that shows what the
// board sends (written by the serial reader) and passes every typed key to
// the serial port unechoed. While off (no serial link) it is detached from
// the reader and sends nothing.

#include <functional>

#include "console/TextGrid.h"

class TerminalModel {
public:
    using KeyOutput = std::function<void(char key)>;          // writes one byte to the port
    using ReaderAttachment = std::function<void(TextSink*)>;  // the reader's terminal sink, or null

    TextGrid& Grid() { return m_grid; }

    void SetKeyOutput(KeyOutput output) { m_keyOutput = std::move(output); }
    void SetReaderAttachment(ReaderAttachment attach) { m_attach = std::move(attach); }

    void KeyChar(char key);
    // Terminal on: attach to the reader and take keys. Off: detach.
    void SetEnabled(bool enabled);
    bool Enabled() const { return m_enabled; }
    // The pane became the active one: it receives the reader's text again.
    void Activated();
    // The console became active outside serial mode.
    void Detach();
    void Clear() { m_grid.Clear(); }

private:
    TextGrid m_grid{GridFlavour::Terminal};
    KeyOutput m_keyOutput;
    ReaderAttachment m_attach;
    bool m_enabled = true;
};
