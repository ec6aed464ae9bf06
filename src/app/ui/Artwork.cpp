#include "app/ui/Artwork.h"

#include <QApplication>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPalette>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "app/FrameTables.h"

namespace {

enum class Glyph { Chip, Download, Eeprom, Reset, Memory };

struct CommandArt {
    uint32_t commandId;
    Glyph glyph;
    QRgb tile;
};

constexpr std::array<CommandArt, 5> kCommandArt{{
    {CmdSelectDevice, Glyph::Chip, 0xff2f6fde},
    {CmdDownload, Glyph::Download, 0xff1a9e6e},
    {CmdSerialEeprom, Glyph::Eeprom, 0xff7b4fd6},
    {CmdResetIop, Glyph::Reset, 0xffd9822b},
    {CmdMemory, Glyph::Memory, 0xff13909b},
}};

constexpr int kIconSize = 48;  // drawn large, scaled down by the toolbar

QPen GlyphPen(qreal width) { return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A chip body with `pins` legs on each long side, centred in `box`.
void DrawChip(QPainter& p, const QRectF& box, int pins) {
    p.setPen(GlyphPen(2.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 3, 3);
    const qreal step = box.height() / (pins + 1);
    for (int i = 1; i <= pins; ++i) {
        const qreal y = box.top() + step * i;
        p.drawLine(QPointF(box.left() - 6, y), QPointF(box.left(), y));
        p.drawLine(QPointF(box.right(), y), QPointF(box.right() + 6, y));
    }
}

void DrawGlyph(QPainter& p, Glyph glyph) {
    switch (glyph) {
        case Glyph::Chip: {
            DrawChip(p, QRectF(15, 12, 18, 24), 3);
            p.setPen(GlyphPen(3));
            p.drawPolyline(QPolygonF({QPointF(19, 24), QPointF(23, 28), QPointF(29, 19)}));
            break;
        }
        case Glyph::Download: {
            p.setPen(GlyphPen(3.5));
            p.drawLine(QPointF(24, 10), QPointF(24, 29));
            p.drawPolyline(QPolygonF({QPointF(16, 22), QPointF(24, 30), QPointF(32, 22)}));
            p.drawPolyline(QPolygonF({QPointF(12, 31), QPointF(12, 37), QPointF(36, 37), QPointF(36, 31)}));
            break;
        }
        case Glyph::Eeprom: {
            DrawChip(p, QRectF(15, 11, 18, 26), 4);
            QFont font("DejaVu Sans");
            font.setPixelSize(15);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRectF(15, 11, 18, 26), Qt::AlignCenter, "E");
            break;
        }
        case Glyph::Reset: {
            p.setPen(GlyphPen(3.5));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(13, 13, 22, 22), 100 * 16, 290 * 16);
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF({QPointF(21, 8), QPointF(29, 13), QPointF(21, 17)}));
            break;
        }
        case Glyph::Memory: {
            p.setPen(GlyphPen(2.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(10, 16, 28, 14), 2, 2);
            for (int i = 0; i < 4; ++i) p.fillRect(QRectF(13.5 + i * 6.5, 19.5, 4, 7), Qt::white);
            for (int i = 0; i < 6; ++i) p.drawLine(QPointF(13 + i * 4.4, 30), QPointF(13 + i * 4.4, 35));
            break;
        }
    }
}

// A rounded tile of `colour` with `glyph` on it, on the kIconSize grid.
void DrawTile(QPainter& p, QRgb colour, Glyph glyph) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, kIconSize);
    fill.setColorAt(0, QColor(colour).lighter(118));
    fill.setColorAt(1, QColor(colour));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(2, 2, kIconSize - 4, kIconSize - 4), 10, 10);
    DrawGlyph(p, glyph);
}

// Paints a tile at the size asked for when it is first shown, so that no
// tile is drawn before the window is on screen and none is scaled from
// another; each size and mode is drawn once.
class TileEngine : public QIconEngine {
public:
    TileEngine(QRgb colour, Glyph glyph) : m_colour(colour), m_glyph(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const auto key = std::make_tuple(size.width(), size.height(), mode);
        if (const auto found = m_drawn.find(key); found != m_drawn.end()) return found->second;
        QPixmap drawn(size);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.scale(qreal(size.width()) / kIconSize, qreal(size.height()) / kIconSize);
        DrawTile(painter, m_colour, m_glyph);
        painter.end();
        if (mode != QIcon::Normal) {
            // Greyed or highlighted as the style does it for any picture.
            QStyleOption option;
            option.palette = QApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        return m_drawn.emplace(key, drawn).first->second;
    }

    // The size it is designed on: what a window system asks for when it
    // takes an icon for its own use.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(kIconSize, kIconSize)}; }

    QIconEngine* clone() const override { return new TileEngine(m_colour, m_glyph); }

private:
    QRgb m_colour;
    Glyph m_glyph;
    std::map<std::tuple<int, int, QIcon::Mode>, QPixmap> m_drawn;
};

// Paints the extension chevrons at the size asked for, so that no size is
// drawn before it is needed and none is scaled from another.
class ExtensionEngine : public QIconEngine {
public:
    explicit ExtensionEngine(Qt::Orientation bar) : m_bar(bar) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        constexpr qreal kUnits = 16;  // the chevrons are laid out on a 16 x 16 grid
        const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / kUnits, rect.height() / kUnits);
        if (m_bar == Qt::Vertical) {  // point down: mirror the right-pointing pair about the diagonal
            painter->translate(kUnits, 0);
            painter->rotate(90);
        }
        const QColor ink = QApplication::palette().color(group, QPalette::WindowText);
        // Never thinner than a device pixel, however small the icon.
        const qreal width = std::max(1.5, kUnits / std::max(1, rect.width()));
        painter->setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const qreal x : {4.5, 8.5})
            painter->drawPolyline(QPolygonF({QPointF(x, 5), QPointF(x + 3, 8), QPointF(x, 11)}));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, pixmap.rect(), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new ExtensionEngine(m_bar); }

private:
    Qt::Orientation m_bar;
};

}  // namespace

QIcon ExtensionIcon(Qt::Orientation bar) { return QIcon(new ExtensionEngine(bar)); }

QIcon AppIcon() { return QIcon(new TileEngine(0xff24408e, Glyph::Chip)); }

QIcon CommandIcon(uint32_t commandId) {
    for (const auto& art : kCommandArt)
        if (art.commandId == commandId) return QIcon(new TileEngine(art.tile, art.glyph));
    return {};
}

QIcon RowIcon(bool marked) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (marked) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1a9e6e));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5.5)}));
    } else {
        p.setPen(QPen(QColor(0x9aa3ad), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 2, 12, 12));
    }
    return QIcon(pixmap);
}

namespace {

constexpr int kSplashWidth = 640;
constexpr int kSplashHeight = 384;

}  // namespace

QSize SplashPictureSize() { return {kSplashWidth, kSplashHeight}; }

QPixmap SplashPicture() {
    constexpr int kWidth = kSplashWidth;
    constexpr int kHeight = kSplashHeight;
    QPixmap pixmap(kWidth, kHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, kWidth, kHeight);
    sky.setColorAt(0, QColor(0x14234a));
    sky.setColorAt(1, QColor(0x0b3b5c));
    p.fillRect(pixmap.rect(), sky);

    // Faint board traces across the lower right.
    p.setPen(QPen(QColor(255, 255, 255, 22), 2));
    for (int i = 0; i < 9; ++i) {
        const qreal y = 150 + i * 24;
        p.drawPolyline(QPolygonF({QPointF(kWidth, y), QPointF(kWidth - 90 - i * 12, y),
                                  QPointF(kWidth - 130 - i * 12, y + 40), QPointF(kWidth - 260, y + 40)}));
    }
    // The accent bar and the program's name.
    p.fillRect(QRectF(0, 0, kWidth, 5), QColor(0x3fa7ff));
    QFont name("DejaVu Sans");
    name.setPixelSize(30);
    name.setBold(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(name);
    p.setPen(QColor(0xe8f1ff));
    p.drawText(QPointF(kWidth / 5, 44), "TARVIK");
    QFont tag("DejaVu Sans");
    tag.setPixelSize(13);
    p.setFont(tag);
    p.setPen(QColor(0x8fb4dc));
    p.drawText(QPointF(kWidth / 5, 64), "Board monitor for QIV PCI bridges and I/O processors");
    // A hairline edge keeps the borderless picture apart from what lies behind it.
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1));
    p.end();
    return pixmap;
}
