#pragma once
// The console's line editing: typed characters are stored in a 100-byte
// input line and echoed; Enter completes the line and keeps it in a history
// of ten that the arrow keys recall; Escape empties the line. Used on the
// user-interface thread only.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "console/TextGrid.h"

class LineEditor {
public:
    static constexpr size_t kLineSize = 100;  // 99 characters and the terminator
    static constexpr int kHistorySize = 10;

    // `serialMode` tells whether Enter also echoes a line feed.
    LineEditor(TextGrid& grid, std::function<bool()> serialMode)
        : m_grid(grid), m_serialMode(std::move(serialMode)) {}

    // Returns the completed line when the key was Enter.
    std::optional<std::string> Key(char key);
    void RecallPrevious();  // Up arrow
    void RecallNext();      // Down arrow

private:
    void Echo(char key) { m_grid.AppendText(&key, 1); }
    void Recall();
    // Puts `text` in place of the line being typed, after the prompt.
    void ShowLine(const std::string& text);

    TextGrid& m_grid;
    std::function<bool()> m_serialMode;
    std::array<char, kLineSize> m_line{};
    size_t m_index = 0;
    std::array<std::string, kHistorySize> m_history;
    int m_historyCursor = 0;
    int m_historyCount = 0;
};
