/*
 * Draws the model's lines in a fixed-pitch font, one every kLineSpacing pixels below a 4-pixel
 * margin. It asks for room for 16 lines of 60 columns. The widget keeps a reference to the line
 * vector, so that vector must outlive it, and each paint shows whatever the vector holds at that
 * moment.
 */
#include "memory/ui/MemoryDisplay.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>

#include "memory/MemoryWindowModel.h"

namespace {

constexpr int kMargin = 4;
// Wide enough for a line of sixteen bytes, the longest there is.
constexpr int kColumns = 60;

}  // namespace

QFont MemoryDisplayFont() {
    QFont font("Courier");
    font.setStyleHint(QFont::TypeWriter);
    // Falls back when the font matched for "Courier" is not fixed-pitch.
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(CMemoryDisplay::kFontPixels);
    font.setWeight(QFont::Normal);
    return font;
}

CMemoryDisplay::CMemoryDisplay(const std::vector<std::string>& lines, QWidget* parent)
    : QWidget(parent), m_lines(lines) {
    setFont(MemoryDisplayFont());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
}

QSize CMemoryDisplay::sizeHint() const {
    // The width is 60 'W's in the widget's font plus margins; the height is 2 × 4 + 16 × 14 = 232
    // pixels.
    return {2 * kMargin + fontMetrics().horizontalAdvance(QString(kColumns, 'W')),
            2 * kMargin + MemoryWindowModel::kLines * kLineSpacing};
}

void CMemoryDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    const int ascent = fontMetrics().ascent();
    int top = kMargin;
    for (const std::string& line : m_lines) {
        // drawText takes the baseline, so the ascent is added to the line's top.
        painter.drawText(kMargin, top + ascent, QString::fromStdString(line));
        top += kLineSpacing;
    }
}
