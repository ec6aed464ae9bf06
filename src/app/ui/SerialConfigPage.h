#pragma once
// The "Serial Communications Setup" page of the property sheet: the serial
// settings, the two options stored beside them, and the tty device of the
// chosen COM port, which goes to the program's settings.

#include <QWidget>

#include <memory>

#include "access/DeviceContext.h"
#include "app/ui/PortDeviceField.h"
#include "app/ui/SerialCombos.h"

class QCheckBox;
class QLineEdit;

class CSerialConfig : public QWidget {
    Q_OBJECT
public:
    explicit CSerialConfig(DeviceContext& ctx);
    ~CSerialConfig() override;

    // The page is shown for the first time: its controls take the settings.
    void SetUp();
    // Stores the controls into the settings; nothing before SetUp.
    void Apply();

    const SerialCombos& Serial() const { return *m_serial; }
    QCheckBox* ProtocolCheck() const { return m_protocolMsgs; }
    QCheckBox* FlashWarningCheck() const { return m_flashWarning; }
    QComboBox* DeviceList() const { return m_device->DeviceList(); }
    QLineEdit* DeviceEdit() const;

private:
    QComboBox* PortList() const { return m_serial->Lists()[0]; }

    DeviceContext& m_ctx;
    std::unique_ptr<SerialCombos> m_serial;
    std::unique_ptr<PortDeviceField> m_device;
    QCheckBox* m_protocolMsgs = nullptr;
    QCheckBox* m_flashWarning = nullptr;
    bool m_setUp = false;
};
