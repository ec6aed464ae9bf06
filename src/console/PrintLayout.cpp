/*
 * Derives pages from the console font height. For example, a height of -20 gives a 50-unit
 * printing font and 63 lines per page.
 */
#include "console/PrintLayout.h"

#include <algorithm>
#include <cstdlib>

PrintLayout::PrintLayout(int consoleFontHeight, int cursorRow)
    : m_fontHeight(std::abs(consoleFontHeight) + kFontGrowth),
      m_linesPerPage(std::max(kTextHeight / m_fontHeight, 1)),
      m_cursorRow(std::max(cursorRow, 0)) {}

int PrintLayout::LastRow(int page) const { return std::min(FirstRow(page) + m_linesPerPage - 1, m_cursorRow); }
