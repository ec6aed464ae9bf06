/*
 * Keeps the download view's file history as string pairs in one group of the program's QSettings,
 * read whole by Load and written whole by Save.
 */
#include "download/ui/SettingsRememberedFiles.h"

#include <QSettings>

namespace {

const QString kSection = QStringLiteral("Remembered Files");

QSettings ProgramSettings() { return QSettings(QStringLiteral("Tarvik"), QStringLiteral("Tarvik")); }

}  // namespace

std::map<std::string, std::string> SettingsRememberedFiles::Load() const {
    QSettings settings = ProgramSettings();
    settings.beginGroup(kSection);
    std::map<std::string, std::string> values;
    // Every key of the group, with its value read as text.
    for (const QString& key : settings.childKeys()) values[key.toStdString()] = settings.value(key).toString().toStdString();
    return values;
}

void SettingsRememberedFiles::Save(const std::map<std::string, std::string>& values) {
    QSettings settings = ProgramSettings();
    // Removing the section first drops keys absent from `values`, so Save replaces the history
    // rather than merging into it.
    settings.remove(kSection);
    settings.beginGroup(kSection);
    for (const auto& [key, value] : values) settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
}
