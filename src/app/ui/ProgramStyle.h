#pragma once
// The program's widget style: Fusion, with the few standard icons a main
// window asks for while it is built drawn here instead of read from the
// style's PNG files, since reading the first of those loads every
// image-format plugin installed (and the libraries they pull in).

#include <QProxyStyle>

class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returned = nullptr) const override;
};
