/*
 * Keys reach the port only while enabled and a key output is set; the attachment receives this
 * grid or null.
 */
#include "console/TerminalModel.h"

void TerminalModel::KeyChar(char key) {
    if (m_enabled && m_keyOutput) m_keyOutput(key);
}

void TerminalModel::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (m_attach) m_attach(enabled ? &m_grid : nullptr);
}

void TerminalModel::Activated() {
    if (m_enabled && m_attach) m_attach(&m_grid);
}

void TerminalModel::Detach() {
    if (m_attach) m_attach(nullptr);
}
