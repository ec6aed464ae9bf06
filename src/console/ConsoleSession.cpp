#include "console/ConsoleSession.h"

#include "console/Prompt.h"

ConsoleSession::ConsoleSession(DeviceContext& ctx, Sleeper& pacing, std::function<void()> requestClose)
    : m_ctx(ctx),
      m_variables(ctx),
      m_memory(ctx, m_variables, m_grid),
      m_entry(m_memory, m_grid),
      m_editor(m_grid, [&ctx] { return ctx.m_mode == ModeSerial; }),
      m_engine(ctx, m_variables, m_memory, m_entry, m_grid, pacing, std::move(requestClose)) {
    // In serial mode a carriage return at an idle prompt only returns to
    // column 0; the echo of Enter adds its own line feed there.
    m_grid.SetCarriageReturnOnly([this] { return m_ctx.m_mode == ModeSerial && !m_engine.Busy(); });
    Write("&");
    m_engine.Start();
}

ConsoleSession::~ConsoleSession() { Close(); }

bool ConsoleSession::KeyStopsRepeat() {
    if (m_engine.DisplayRunning()) {
        m_engine.StopRepeat();
        return true;
    }
    if (m_engine.StopRepeat()) {
        Write(kPrompt);
        return true;
    }
    return false;
}

void ConsoleSession::KeyChar(char key) {
    if (KeyStopsRepeat()) return;
    if (m_entry.Active()) return m_entry.Key(key);
    if (auto line = m_editor.Key(key)) m_engine.SubmitLine(*line);
}

void ConsoleSession::Clear() {
    m_grid.Clear();
    Write("&");
}
