/*
 * Shows the toolkit's print, preview and page setup dialogs modally over one member printer, whose
 * choices carry over to the next dialog.
 */
#include "app/ui/print/QtPrintService.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

void QtPrintService::Print(QWidget* parent, const PaintPages& paint) {
    QPrintDialog dialog(&m_printer, parent);
    if (dialog.exec() == QDialog::Accepted) paint(m_printer);
}

void QtPrintService::Preview(QWidget* parent, const PaintPages& paint) {
    QPrintPreviewDialog dialog(&m_printer, parent);
    // Each repaint calls paint again; capturing paint by reference holds because exec blocks until
    // the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* printer) { paint(*printer); });
    dialog.exec();
}

void QtPrintService::PageSetup(QWidget* parent) {
    QPageSetupDialog dialog(&m_printer, parent);
    dialog.exec();
}
