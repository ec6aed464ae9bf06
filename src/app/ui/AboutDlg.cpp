/*
 * Builds the About dialog: the application icon at 64 pixels on the left, and on the right one
 * label per line from AboutLines. The first label is bold at 1.25 times its font size, and an OK
 * button below accepts the dialog.
 */
#include "app/ui/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/StartupTexts.h"
#include "app/ui/Artwork.h"
#include "app/ui/UiText.h"

CAboutDlg::CAboutDlg(QWidget* parent, const std::string& sdkVersion) : QDialog(parent) {
    setWindowTitle("About Tarvik");

    auto* picture = new QLabel;
    picture->setPixmap(AppIcon().pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop);

    auto* lines = new QVBoxLayout;
    bool first = true;
    for (const std::string& line : AboutLines(sdkVersion)) {
        auto* label = new QLabel(Qs(line));
        if (first) {
            QFont heading = label->font();
            heading.setBold(true);
            heading.setPointSizeF(heading.pointSizeF() * 1.25);
            label->setFont(heading);
            first = false;
        }
        lines->addWidget(label);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(12);
    // Stretch 1 gives the text column any width the icon does not need.
    top->addLayout(lines, 1);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton("&OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The fixed-size constraint sizes the dialog to its contents and prevents resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
