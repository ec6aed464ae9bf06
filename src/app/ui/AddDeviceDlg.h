#pragma once
// "Add PCI Device": the device and vendor IDs of a new property entry.

#include <QDialog>

#include "access/Prompter.h"

class QLineEdit;

class CAddDeviceDlg : public QDialog {
    Q_OBJECT
public:
    CAddDeviceDlg(QWidget* parent, Prompter& prompter);

    QLineEdit* DeviceEdit() const { return m_device; }
    QLineEdit* VendorEdit() const { return m_vendor; }

    // OK closes only while both IDs are hexadecimal.
    void accept() override;

private:
    Prompter& m_prompter;
    PromptOwnerScope m_promptOwner;  // its complaints stand over it
    QLineEdit* m_device = nullptr;
    QLineEdit* m_vendor = nullptr;
};
