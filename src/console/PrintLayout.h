#pragma once
// Page layout of a printed console: the printer's coordinate space is 3150
// units of page height for text, each row one printing-font line high, the
// printing font 30 units taller than the console's.

struct PrintLayout {
    static constexpr int kTextHeight = 3150;
    static constexpr int kFontGrowth = 30;
    static constexpr int kMargin = 10;

    explicit PrintLayout(int consoleFontHeight, int cursorRow);

    int PrintFontHeight() const { return m_fontHeight; }
    int LinesPerPage() const { return m_linesPerPage; }
    int PageCount() const { return m_cursorRow / m_linesPerPage + 1; }
    // Grid rows printed on page `page` (counted from 1), inclusive; the last
    // page ends with the cursor row.
    int FirstRow(int page) const { return (page - 1) * m_linesPerPage; }
    int LastRow(int page) const;

private:
    int m_fontHeight;
    int m_linesPerPage;
    int m_cursorRow;
};
