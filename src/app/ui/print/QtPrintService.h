#pragma once
// The print module's service: the toolkit's print, preview and page setup
// dialogs over one printer, whose settings carry from one print-out to the next.

#include <QPrinter>

#include "app/ui/PrintService.h"

class QtPrintService : public PrintService {
public:
    void Print(QWidget* parent, const PaintPages& paint) override;
    void Preview(QWidget* parent, const PaintPages& paint) override;
    void PageSetup(QWidget* parent) override;

private:
    QPrinter m_printer;
};
