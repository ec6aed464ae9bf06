#include "console/TextGrid.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kBell = 7;
constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;
constexpr int kTabWidth = 3;

// Characters Put stores as they are, without moving the cursor otherwise.
bool Plain(char c) {
    return c != kBell && c != kBackspace && c != kTab && c != kLineFeed && c != kCarriageReturn;
}

// How many characters at the start of `text` are plain. Dumps and listings
// append long plain runs, so eight characters are looked at together first:
// a word whose bytes are all at or above the carriage return (or above 127)
// holds none of the others.
size_t PlainRun(const char* text, size_t length) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHighBits = 0x8080808080808080;
    constexpr uint64_t kAboveControls = (kCarriageReturn + 1) * kOnes;
    size_t run = 0;
    for (uint64_t word; run + sizeof word <= length; run += sizeof word) {
        std::memcpy(&word, text + run, sizeof word);
        if (((word - kAboveControls) & ~word & kHighBits) != 0) break;  // some byte is below it
    }
    while (run < length && Plain(text[run])) ++run;
    return run;
}
// Every row is trimmed as the cursor leaves it, so blanks are skipped
// eight at a time from the end.
size_t LengthWithoutTrailingBlanks(const char* text, size_t length) {
    constexpr uint64_t kBlanks = 0x2020202020202020;
    for (uint64_t word; length >= sizeof word; length -= sizeof word) {
        std::memcpy(&word, text + length - sizeof word, sizeof word);
        if (word != kBlanks) break;
    }
    while (length > 0 && text[length - 1] == ' ') --length;
    return length;
}

// The grid keeps its bottom row blank: a new line from here scrolls.
constexpr int kLastCursorRow = kGridRows - 2;

}  // namespace

TextGrid::TextGrid(GridFlavour flavour) : m_flavour(flavour), m_observer(&s_noObserver) {
    for (auto& row : m_cells) row.fill(' ');
}

void TextGrid::AppendText(const char* text, size_t length) {
    std::lock_guard lock(m_lock);
    for (size_t i = 0; i < length;) {
        // Plain characters that stop short of the row's last column, where
        // Store wraps, are copied in one go.
        const auto room = static_cast<size_t>(kGridColumns - 1 - m_cursor.column);
        const size_t run = PlainRun(text + i, std::min(room, length - i));
        if (run == 0) {
            Put(text[i++]);
            continue;
        }
        std::copy_n(text + i, run, Line(m_cursor.row).begin() + m_cursor.column);
        m_cursor.column += static_cast<int>(run);
        i += run;
    }
    m_observer->GridChanged();
}

void TextGrid::WriteAtColumn(int column, std::string_view text) {
    std::lock_guard lock(m_lock);
    m_cursor.column = std::clamp(column, 0, kGridColumns - 1);
    for (char c : text) Put(c);
    m_observer->GridChanged();
}

void TextGrid::Clear() {
    std::lock_guard lock(m_lock);
    for (auto& row : m_cells) row.fill(' ');
    m_top = 0;
    m_cursor = {};
    m_observer->GridChanged();
}

void TextGrid::SetCarriageReturnOnly(std::function<bool()> rule) {
    std::lock_guard lock(m_lock);
    m_crOnly = std::move(rule);
}

void TextGrid::SetObserver(GridObserver* observer) {
    std::lock_guard lock(m_lock);
    m_observer = observer ? observer : &s_noObserver;
}

GridCursor TextGrid::Cursor() const {
    std::lock_guard lock(m_lock);
    return m_cursor;
}

std::string TextGrid::Row(int row) const {
    std::lock_guard lock(m_lock);
    const RowCells& cells = Line(std::clamp(row, 0, kGridRows - 1));
    return std::string(cells.data(), cells.size());
}

std::vector<std::string> TextGrid::Rows(int first, int count) const {
    std::vector<std::string> rows;
    const int begin = std::max(first, 0);
    const int end = std::min(first + count, kGridRows);
    std::lock_guard lock(m_lock);
    for (int r = begin; r < end; ++r) {
        const RowCells& cells = Line(r);
        rows.emplace_back(cells.data(), cells.size());
    }
    return rows;
}

std::string TextGrid::RowTrimmed(int row) const {
    std::lock_guard lock(m_lock);
    return std::string(TrimmedLocked(row));
}

std::string_view TextGrid::TrimmedLocked(int row) const {
    const RowCells& cells = Line(std::clamp(row, 0, kGridRows - 1));
    return {cells.data(), LengthWithoutTrailingBlanks(cells.data(), cells.size())};
}

bool TextGrid::CarriageReturnOnly() const {
    return m_flavour == GridFlavour::Terminal || (m_crOnly && m_crOnly());
}

void TextGrid::Put(char c) {
    switch (c) {
    case kBell:
        m_observer->Bell();
        break;
    case kBackspace:
        if (m_flavour == GridFlavour::Terminal) {
            if (m_cursor.column > 0) --m_cursor.column;
            break;
        }
        // The prompt in column 0 is never erased.
        if (m_cursor.column > 1) --m_cursor.column;
        Store(' ');
        if (m_cursor.column > 1) --m_cursor.column;
        break;
    case kTab:
        if (m_cursor.column + kTabWidth < kGridColumns) m_cursor.column += kTabWidth;
        break;
    case kLineFeed:
        NewLine();
        break;
    case kCarriageReturn:
        m_cursor.column = 0;
        if (!CarriageReturnOnly()) NewLine();
        break;
    default:
        Store(c);
        break;
    }
}

void TextGrid::Store(char c) {
    Line(m_cursor.row)[static_cast<size_t>(m_cursor.column)] = c;
    if (m_cursor.column < kGridColumns - 1) {
        ++m_cursor.column;
        return;
    }
    // Wrapping continues on the next line exactly once, whatever the
    // carriage-return rule says.
    m_cursor.column = 0;
    NewLine();
}

void TextGrid::NewLine() {
    m_observer->RowLeft(TrimmedLocked(m_cursor.row));
    if (m_cursor.row < kLastCursorRow) {
        ++m_cursor.row;
    } else {
        m_top = (m_top + 1) % kGridRows;
        Line(kGridRows - 1).fill(' ');
        m_cursor.row = kLastCursorRow;
    }
    m_observer->CursorLineAdvanced(m_cursor.row);
}
