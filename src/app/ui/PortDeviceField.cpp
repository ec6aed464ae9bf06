/*
 * Keeps an editable device combo box and a COM port list in step through a PortDeviceChoice:
 * choosing a port shows that port's device in the combo box, and typing there records an edit for
 * that port and renames its list entry. The m_showing flag marks text the code sets itself, so the
 * text-changed handler skips it instead of recording an edit. Apply writes the recorded changes to
 * the settings, then clears the device override on the serial access and in the choice.
 */
#include "app/ui/PortDeviceField.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

#include "app/ui/UiText.h"
#include "serial/SerialLink.h"
#include "serial/TtyDevices.h"
#include "serial/ui/SettingsPortNames.h"

namespace {

// The device the command line or the emulated board put in place of every port.
std::string StandIn(DeviceContext& ctx) {
    // Without serial access there is no override, and the empty string is used.
    const CSerialChipAccess* access = SerialAccessOf(ctx);
    return access ? access->DeviceOverride() : std::string();
}

}  // namespace

PortDeviceField::PortDeviceField(QComboBox* portList, DeviceContext& ctx)
    : m_ctx(ctx), m_names(std::make_unique<SettingsPortNames>()), m_choice(*m_names, StandIn(ctx)), m_portList(portList) {
    m_devices = new QComboBox;
    m_devices->setEditable(true);
    m_devices->setInsertPolicy(QComboBox::NoInsert);
    // Completion offers, it never fills in: an inline completion would turn
    // a typed "/dev/pts/1" into a listed "/dev/pts/12".
    m_devices->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_devices->completer()->setCaseSensitivity(Qt::CaseSensitive);
    m_devices->setMinimumContentsLength(16);
    m_devices->setSizeAdjustPolicy(QComboBox::AdjustToContents);  // a long device path shows whole
    m_showing = true;  // filling the list is not typing
    // The offers are built from the tty devices found at construction; the list is not filled
    // again later.
    for (const std::string& path : m_choice.Offers(FindTtyDevices())) m_devices->addItem(Qs(path));
    m_showing = false;
    m_portList->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    connect(m_portList, &QComboBox::currentIndexChanged, this, &PortDeviceField::Show);
    connect(m_devices, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (m_showing) return;
        // With an empty port list the index is -1: the edit is still recorded, but no entry is
        // renamed.
        const int entry = m_portList->currentIndex();
        m_choice.Edit(entry, text.toStdString());
        if (entry >= 0) m_portList->setItemText(entry, Qs(m_choice.EntryText(entry)));
    });
    // Shows the first chosen port's device before any signal arrives.
    Show();
}

PortDeviceField::~PortDeviceField() = default;

void PortDeviceField::Show() {
    m_showing = true;
    m_devices->setEditText(Qs(m_choice.Shown(m_portList->currentIndex())));
    ShowEntryTexts();
    m_showing = false;
}

void PortDeviceField::ShowEntryTexts() {
    for (int entry = 0; entry < m_portList->count(); ++entry)
        m_portList->setItemText(entry, Qs(m_choice.EntryText(entry)));
}

void PortDeviceField::Apply() {
    const std::vector<PortDeviceChange> changes = m_choice.Changes();
    // With no changes the override is left as it is, so an unedited field keeps it.
    if (changes.empty()) return;
    for (const PortDeviceChange& change : changes) SettingsPortNames::SetDevicePath(change.comNumber, change.path);
    if (CSerialChipAccess* access = SerialAccessOf(m_ctx)) access->SetDeviceOverride({});
    m_choice.SetStandIn({});
}
