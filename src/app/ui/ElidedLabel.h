#pragma once
// A one-line label that may be laid out narrower than its text: what does
// not fit is cut short with an ellipsis instead of running into the next
// widget.

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    // Laid out as wide as its text, and at least `preferredWidth`; it may
    // shrink down to `minimumWidth`.
    ElidedLabel(int preferredWidth, int minimumWidth);

    // The text as drawn at the label's present width.
    QString ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_preferredWidth;
    int m_minimumWidth;
};
