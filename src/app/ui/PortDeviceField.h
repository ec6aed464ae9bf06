#pragma once
// The "De&vice:" field beside a COM port list: an editable list of the tty
// devices found on the machine, showing the device of the chosen port. The
// port list's entries name their devices ("COM 1 (/dev/ttyS0)") and follow
// what the user types. Typed devices go to the program's settings when the
// owner applies them.

#include <QObject>

#include <memory>

#include "access/DeviceContext.h"
#include "app/PortDeviceChoice.h"

class QComboBox;

class PortDeviceField : public QObject {
    Q_OBJECT
public:
    PortDeviceField(QComboBox* portList, DeviceContext& ctx);
    ~PortDeviceField() override;

    QComboBox* DeviceList() const { return m_devices; }
    // The port list was set: show its device and name every entry's device.
    void Show();
    // Stores the typed devices. A device the command line put in place of
    // every port (--serial) gives way once the user chooses one here.
    void Apply();

private:
    void ShowEntryTexts();

    DeviceContext& m_ctx;
    std::unique_ptr<PortNameSettings> m_names;
    PortDeviceChoice m_choice;
    QComboBox* m_portList;
    QComboBox* m_devices;
    bool m_showing = false;
};
