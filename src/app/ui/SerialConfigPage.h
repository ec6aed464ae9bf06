#pragma once
// The "Serial Communications Setup" page of the property sheet: the serial
// settings, the two options stored beside them, and the tty device of the
// chosen COM port, which goes to the program's settings.

#include <QWidget>

#include <memory>

#include "access/DeviceContext.h"
#include "app/PortDeviceChoice.h"
#include "app/ui/SerialCombos.h"
#include "serial/ui/SettingsPortNames.h"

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
    QLineEdit* DeviceEdit() const { return m_device; }

private:
    QComboBox* PortList() const { return m_serial->Lists()[0]; }
    void ShowDevice();

    DeviceContext& m_ctx;
    SettingsPortNames m_portNames;
    PortDeviceChoice m_devices{m_portNames};
    std::unique_ptr<SerialCombos> m_serial;
    QLineEdit* m_device = nullptr;
    QCheckBox* m_protocolMsgs = nullptr;
    QCheckBox* m_flashWarning = nullptr;
    bool m_setUp = false;
};
