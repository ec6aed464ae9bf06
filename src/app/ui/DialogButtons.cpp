/*
 * Builds shared button rows: a dialog's OK/Cancel box wired to its accept and reject, and a tool
 * window's right-aligned row.
 */
#include "app/ui/DialogButtons.h"

#include <QDialog>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox;
    buttons->addButton("&OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

void AddButtonRow(QBoxLayout* row, std::span<QPushButton* const> actions, QPushButton* ok, QPushButton* close) {
    // The stretch comes first, so the buttons pack against the right end.
    row->addStretch();
    for (QPushButton* action : actions) row->addWidget(action);
    if (ok) row->addWidget(ok);
    row->addWidget(close);
}
