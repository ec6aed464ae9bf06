/*
 * Edits one console line in a fixed buffer, echoing each character to the grid. Enter returns the
 * text up to m_index and stores it in a ring of history slots. The recall methods step a cursor
 * through that ring and redraw the line.
 */
#include "console/LineEditor.h"

namespace {

constexpr char kEscape = '\x1b';

}  // namespace

std::optional<std::string> LineEditor::Key(char key) {
    switch (key) {
    case kEscape:  // drops the line being typed, as a shell does
        ShowLine({});
        return std::nullopt;
    case '\b':
        // Backspace is stored and echoed like any other character, then the index steps back one,
        // staying at 0 on an empty line.
        m_line[m_index] = key;
        Echo(key);
        if (m_index > 0) --m_index;
        return std::nullopt;
    case '\n':
        return std::nullopt;
    case '\r': {
        Echo('\r');
        if (m_serialMode()) Echo('\n');
        std::string line(m_line.data(), m_index);
        if (m_historyCursor > kHistorySize - 1) m_historyCursor = 0;
        m_history[static_cast<size_t>(m_historyCursor)] = line;
        if (++m_historyCursor > kHistorySize - 1) m_historyCursor = 0;
        // The count stops at 9, so recall steps the cursor over 0 to 9 and wraps at either end.
        if (++m_historyCount > kHistorySize - 1) m_historyCount = kHistorySize - 1;
        m_line.fill('\0');
        m_index = 0;
        return line;
    }
    default:
        m_line[m_index] = key;
        Echo(key);
        // Past the last position typing starts over at the front of the line.
        if (++m_index >= kLineSize) m_index = 0;
        return std::nullopt;
    }
}

void LineEditor::RecallPrevious() {
    if (--m_historyCursor < 0) m_historyCursor = m_historyCount;
    Recall();
}

void LineEditor::RecallNext() {
    if (++m_historyCursor > m_historyCount) m_historyCursor = 0;
    Recall();
}

void LineEditor::Recall() { ShowLine(m_history[static_cast<size_t>(m_historyCursor)]); }

void LineEditor::ShowLine(const std::string& text) {
    m_line.fill('\0');
    std::copy(text.begin(), text.end(), m_line.begin());
    m_index = text.size();
    m_grid.WriteAtColumn(0, "&" + std::string(kGridColumns - 2, ' '));
    m_grid.WriteAtColumn(1, text);
}
