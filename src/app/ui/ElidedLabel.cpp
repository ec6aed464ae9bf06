/*
 * Draws a QLabel's text cut to its present width, and sizes the label so layouts may shrink it.
 */
#include "app/ui/ElidedLabel.h"

#include <QPainter>

#include <algorithm>

ElidedLabel::ElidedLabel(int preferredWidth, int minimumWidth)
    : m_preferredWidth(preferredWidth), m_minimumWidth(minimumWidth) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString ElidedLabel::ShownText() const {
    // The cut is made at the contents rectangle's width, so margins are respected.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
    const QSize text = QLabel::sizeHint();
    // Wide enough for the whole text, but never below either given width.
    return {std::max({text.width(), m_preferredWidth, m_minimumWidth}), text.height()};
}

// Drops the text width so the label can shrink to m_minimumWidth.
QSize ElidedLabel::minimumSizeHint() const { return {m_minimumWidth, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, ShownText());
}
