#pragma once
// The property sheet: Device Configuration, Serial Communications Setup and
// Font, run modally with "&OK" and "&Cancel". Leaving the Device
// Configuration page stores it and applies the settings; OK on another page
// applies them too.

#include <QDialog>

#include <optional>

#include "app/PropertyPages.h"
#include "app/TarvikApp.h"

class CCfgFont;
class CDevConfig;
class CSerialConfig;
class QTabWidget;

class CProperty : public QDialog {
    Q_OBJECT
public:
    // `paneFont`: the font of the active pane, which the Font page edits.
    CProperty(QWidget* parent, CTarvikApp& app, const ConsoleFont& paneFont);

    // What the main window applies: the Font page's sample (once built) and
    // the serial page's settings.
    std::optional<ConsoleFont> SampleFont() const;
    void ApplySerialPage();

    QTabWidget* Tabs() const { return m_tabs; }
    CDevConfig* DevConfigPage() const { return m_devConfig; }
    CSerialConfig* SerialPage() const { return m_serial; }
    CCfgFont* FontPage() const { return m_font; }

    void accept() override;

private:
    void OnPageChanged(int index);
    void SetUpPage(int index);

    DeviceContext& m_ctx;
    PromptOwnerScope m_promptOwner;  // the pages' messages stand over the sheet
    QTabWidget* m_tabs = nullptr;
    CDevConfig* m_devConfig = nullptr;
    CSerialConfig* m_serial = nullptr;
    CCfgFont* m_font = nullptr;
    PropertyPageSwitch m_pages;
};
