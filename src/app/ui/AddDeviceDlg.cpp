/*
 * Builds the Add PCI Device dialog with two four-character ID fields, the vendor field prefilled
 * from kQivVendorId. OK closes it only when AddDeviceProblem finds nothing wrong with the two
 * texts; otherwise the problem is shown through the prompter and the dialog stays open.
 */
#include "app/ui/AddDeviceDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DeviceConfigModel.h"
#include "app/ui/DialogButtons.h"
#include "app/ui/QtPrompter.h"

namespace {

QLineEdit* IdEdit(const QString& text) {
    auto* edit = new QLineEdit(text);
    edit->setMaxLength(4);
    // Wide enough for six W glyphs in the edit's font, so four characters fit.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("WWWWWW"));
    return edit;
}

}  // namespace

CAddDeviceDlg::CAddDeviceDlg(QWidget* parent, Prompter& prompter) : QDialog(parent), m_prompter(prompter), m_promptOwner(prompter, PromptOwnerOf(this)) {
    setWindowTitle("Add PCI Device");
    m_device = IdEdit({});
    // Zero-padded to four upper-case hex digits, so a value of 0x1a would read 001A.
    m_vendor = IdEdit(QString("%1").arg(kQivVendorId, 4, 16, QChar('0')).toUpper());

    auto* ids = new QGroupBox("Enter New Device and Vendor ID");
    auto* form = new QFormLayout(ids);
    form->addRow("&Device ID:", m_device);
    form->addRow("&Vendor ID:", m_vendor);

    QDialogButtonBox* buttons = OkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ids);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CAddDeviceDlg::accept() {
    if (const auto problem = AddDeviceProblem(m_device->text().toStdString(), m_vendor->text().toStdString())) {
        m_prompter.Message(*problem);
        return;
    }
    QDialog::accept();
}
