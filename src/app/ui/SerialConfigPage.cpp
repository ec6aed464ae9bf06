/*
 * Builds the serial settings page of the property sheet: the six shared serial lists with a device
 * field under the port, and two option check boxes. The page is lazy: SetUp copies the context
 * into the controls once, on the first showing, and Apply writes them back only after that, so a
 * page never shown never overwrites the settings. Changes made after SetUp mark the properties as
 * changed.
 */
#include "app/ui/SerialConfigPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr std::array<std::string_view, 6> kLabels{"&Serial Port:", "&Baud Rate:", "Data Bits:",
                                                  "Parity:",       "Stop Bits:",  "Flow Control:"};

}  // namespace

CSerialConfig::CSerialConfig(DeviceContext& ctx) : m_ctx(ctx) {
    auto* settings = new QGroupBox("Serial Mode Settings");
    auto* form = new QFormLayout(settings);
    // This page passes its own flow-control entries, kPageFlowEntries, rather than the dialog's.
    m_serial = std::make_unique<SerialCombos>(form, kLabels, kPageFlowEntries);
    m_device = std::make_unique<PortDeviceField>(PortList(), ctx);
    form->insertRow(1, "De&vice:", DeviceList());
    // The device field is created after the lists, so these calls move it between port and baud
    // rate in the tab order.
    setTabOrder(PortList(), DeviceList());
    setTabOrder(DeviceList(), m_serial->Lists()[1]);

    auto* options = new QGroupBox("General Options");
    auto* optionsLayout = new QVBoxLayout(options);
    m_protocolMsgs = new QCheckBox("&Display MXP Protocol Messages");
    m_flashWarning = new QCheckBox("Display warning when programming FLASH");
    optionsLayout->addWidget(m_protocolMsgs);
    optionsLayout->addWidget(m_flashWarning);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addWidget(options);
    layout->addStretch();

    const auto changed = [this] {
        // SetUp sets m_setUp only after filling the controls, so the signals its own filling fires
        // do not flag the properties as changed.
        if (m_setUp) m_ctx.m_propsChanged = true;
    };
    for (QComboBox* list : m_serial->Lists()) connect(list, &QComboBox::currentIndexChanged, this, changed);
    connect(m_protocolMsgs, &QCheckBox::toggled, this, changed);
    connect(m_flashWarning, &QCheckBox::toggled, this, changed);
    // The device lives in the program's settings, not in the properties
    // file, so typing it leaves the document unmodified.
}

CSerialConfig::~CSerialConfig() = default;

QLineEdit* CSerialConfig::DeviceEdit() const { return DeviceList()->lineEdit(); }

void CSerialConfig::SetUp() {
    // Later showings keep whatever was edited since the first one.
    if (m_setUp) return;
    m_serial->Show(ChoiceFromSettings(m_ctx.m_serial));
    m_protocolMsgs->setChecked(m_ctx.m_showProtocolMsgs);
    m_flashWarning->setChecked(m_ctx.m_flashWarning);
    m_device->Show();
    m_setUp = true;
}

void CSerialConfig::Apply() {
    if (!m_setUp) return;
    // UnchosenRule::SettingsPage decides what the current settings keep for lists left without a
    // choice, which is why the old m_ctx.m_serial goes in.
    m_ctx.m_serial = SettingsFromChoice(m_serial->Read(), m_ctx.m_serial, UnchosenRule::SettingsPage);
    m_ctx.m_showProtocolMsgs = m_protocolMsgs->isChecked();
    m_ctx.m_flashWarning = m_flashWarning->isChecked();
    m_device->Apply();
}
