#pragma once
// The memory window's display area: the lines last shown, drawn from the top
// in a fixed-pitch font at a fixed line spacing.

#include <QWidget>

#include <string>
#include <vector>

class CMemoryDisplay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFontPixels = 14;
    static constexpr int kLineSpacing = 14;

    explicit CMemoryDisplay(const std::vector<std::string>& lines, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const std::vector<std::string>& m_lines;
};

// "Courier" when the system has it, else the system's fixed-pitch font, at
// kFontPixels and normal weight.
QFont MemoryDisplayFont();
