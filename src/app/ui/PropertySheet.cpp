/*
 * Builds the three-tab property sheet and guards page changes through a PropertyPageSwitch. A tab
 * change is first undone, the switch is asked which page to show, with the Device Configuration
 * page's Leave as its check, and the tab then moves to the page it returns. A page reached this
 * way is set up, and a refused move puts focus on the flash base field. OK runs the same check
 * when Device Configuration is in front and otherwise applies the console settings before closing.
 */
#include "app/ui/PropertySheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/ui/DevConfigPage.h"
#include "app/ui/DialogButtons.h"
#include "app/ui/FontPage.h"
#include "app/ui/QtPrompter.h"
#include "app/ui/SerialConfigPage.h"

CProperty::CProperty(QWidget* parent, CTarvikApp& app, const ConsoleFont& paneFont)
    : QDialog(parent), m_ctx(app.Context()), m_promptOwner(m_ctx.Ask(), PromptOwnerOf(this)) {
    m_devConfig = new CDevConfig(app.Context(), app.Doc());
    m_serial = new CSerialConfig(app.Context());
    m_font = new CCfgFont(app.Context(), paneFont);

    m_tabs = new QTabWidget;
    m_tabs->addTab(m_devConfig, "Device Configuration");
    m_tabs->addTab(m_serial, "Serial Communications Setup");
    m_tabs->addTab(m_font, "Font");
    connect(m_tabs, &QTabWidget::currentChanged, this, &CProperty::OnPageChanged);

    QDialogButtonBox* buttons = OkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

std::optional<ConsoleFont> CProperty::SampleFont() const { return m_font->Sample(); }

void CProperty::ApplySerialPage() { m_serial->Apply(); }

void CProperty::SetUpPage(int index) {
    // Only the serial and font pages need setting up when they come to the front.
    if (index == m_tabs->indexOf(m_serial)) m_serial->SetUp();
    else if (index == m_tabs->indexOf(m_font)) m_font->SetUp();
}

void CProperty::OnPageChanged(int index) {
    // The tab has moved already; the page being left stays in front until
    // its check is done, so no other page shows under an error box.
    const QSignalBlocker blocker(m_tabs);
    // With signals blocked, these index changes do not call this handler again.
    m_tabs->setCurrentIndex(m_pages.Current());
    // The switch decides, calling Leave as it needs, which page ends up in front.
    const PropertyPage shown = m_pages.Request(static_cast<PropertyPage>(index), [this] { return m_devConfig->Leave(); });
    m_tabs->setCurrentIndex(shown);
    if (shown == index)
        SetUpPage(index);
    else
        m_devConfig->FocusFlashBase();
}

void CProperty::accept() {
    if (m_pages.Current() == PageDeviceConfig) {
        // A failed Leave keeps the dialog open on that page.
        if (!m_devConfig->Leave()) {
            m_devConfig->FocusFlashBase();
            return;
        }
    } else {
        // The settings of the other pages count on OK as well.
        m_ctx.Frame().ApplyConsoleSettings();
    }
    QDialog::accept();
}
