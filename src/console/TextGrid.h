#pragma once
// The character grid behind the console and terminal panes: 200 rows of 100
// columns, written at a cursor with the panes' control-character rules. Both
// the user-interface thread and a worker (command engine or serial reader)
// append, so every operation takes the grid's lock. Observers are called
// while that lock is held and must not call back into the grid.

#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "access/TextSink.h"

constexpr int kGridRows = 200;
constexpr int kGridColumns = 100;

// The console erases with backspace and may turn a carriage return into a
// new line; the terminal does neither.
enum class GridFlavour { Console, Terminal };

struct GridCursor {
    int row = 0;
    int column = 0;
};

class GridObserver {
public:
    virtual ~GridObserver() = default;
    // Cells or the cursor changed; the pane redraws.
    virtual void GridChanged() {}
    // The cursor went to a new line and now stands on `row`; the pane keeps it in view.
    virtual void CursorLineAdvanced(int /*row*/) {}
    // The cursor is leaving a row; `text` is its content without trailing blanks.
    virtual void RowLeft(std::string_view /*text*/) {}
    virtual void Bell() {}
};

class TextGrid : public TextSink {
public:
    explicit TextGrid(GridFlavour flavour);

    void AppendText(const char* text, size_t length) override;
    void Append(std::string_view text) { AppendText(text.data(), text.size()); }
    // Moves the cursor to `column` of its row, then appends `text`.
    void WriteAtColumn(int column, std::string_view text);
    // All blanks, cursor home.
    void Clear();

    // Console only: decides whether a carriage return stays on its line (in
    // serial mode while no command runs). Without it a carriage return also
    // starts a new line.
    void SetCarriageReturnOnly(std::function<bool()> rule);
    // Set before writing starts; null removes the observer.
    void SetObserver(GridObserver* observer);

    GridCursor Cursor() const;
    std::string Row(int row) const;  // the full 100 columns
    // Rows [first, first + count) clipped to the grid, for drawing.
    std::vector<std::string> Rows(int first, int count) const;
    std::string RowTrimmed(int row) const;

private:
    using RowCells = std::array<char, kGridColumns>;

    void Put(char c);
    void Store(char c);
    void NewLine();
    bool CarriageReturnOnly() const;
    std::string_view TrimmedLocked(int row) const;
    // Rows are kept in a ring, so scrolling moves no cells.
    RowCells& Line(int row) { return m_cells[static_cast<size_t>((m_top + row) % kGridRows)]; }
    const RowCells& Line(int row) const { return m_cells[static_cast<size_t>((m_top + row) % kGridRows)]; }

    const GridFlavour m_flavour;
    mutable std::mutex m_lock;
    std::array<RowCells, kGridRows> m_cells;
    int m_top = 0;  // where row 0 is in m_cells
    GridCursor m_cursor;
    std::function<bool()> m_crOnly;
    GridObserver* m_observer = nullptr;
    static inline GridObserver s_noObserver;
};
