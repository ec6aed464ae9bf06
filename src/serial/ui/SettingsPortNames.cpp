/*
 * Maps COM numbers to tty device paths stored in the program's settings, and falls back to
 * DefaultPortDevice when the key is missing or empty. UseSettingsPortNames installs this mapping
 * in the serial access object.
 */
#include "serial/ui/SettingsPortNames.h"

#include <QSettings>

#include "serial/SerialLink.h"

namespace {

// COM 3 gives the key "SerialPorts/COM3".
QString KeyFor(uint32_t comNumber) { return QStringLiteral("SerialPorts/COM%1").arg(comNumber); }

QSettings ProgramSettings() { return QSettings(QStringLiteral("Tarvik"), QStringLiteral("Tarvik")); }

}  // namespace

std::string SettingsPortNames::DevicePath(uint32_t comNumber) const {
    const QString path = ProgramSettings().value(KeyFor(comNumber)).toString();
    // A stored empty string is treated like a missing key.
    return path.isEmpty() ? DefaultPortDevice(comNumber) : path.toStdString();
}

void SettingsPortNames::SetDevicePath(uint32_t comNumber, const std::string& path) {
    QSettings settings = ProgramSettings();
    // Removing the key makes DevicePath fall back to the default again.
    if (path.empty())
        settings.remove(KeyFor(comNumber));
    else
        settings.setValue(KeyFor(comNumber), QString::fromStdString(path));
}

void UseSettingsPortNames(DeviceContext& ctx) {
    // Does nothing when the context has no serial access object.
    if (CSerialChipAccess* access = SerialAccessOf(ctx)) access->SetPortNames(std::make_unique<SettingsPortNames>());
}
