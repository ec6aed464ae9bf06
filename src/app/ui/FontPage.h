#pragma once
// The "Font" page of the property sheet: face, style, size and effects of
// the active pane's font, with a sample.

#include <QWidget>

#include <optional>

#include "access/DeviceContext.h"
#include "app/FontChoice.h"

class QCheckBox;
class QComboBox;
class QLabel;

class CCfgFont : public QWidget {
    Q_OBJECT
public:
    // `paneFont`: the font of the active pane, handed over by the sheet.
    CCfgFont(DeviceContext& ctx, const ConsoleFont& paneFont);

    // The page is shown for the first time: its controls take the font.
    void SetUp();
    // The sample font, once any choice has been changed.
    const std::optional<ConsoleFont>& Sample() const { return m_sample; }

    QComboBox* FaceList() const { return m_face; }
    QComboBox* StyleList() const { return m_style; }
    QComboBox* SizeList() const { return m_size; }
    QCheckBox* StrikeOutCheck() const { return m_strikeOut; }
    QCheckBox* UnderlineCheck() const { return m_underline; }
    QLabel* SampleLabel() const { return m_sampleText; }

private:
    FontChoice ReadChoice() const;
    void OnChanged();

    DeviceContext& m_ctx;
    ConsoleFont m_font;
    std::optional<ConsoleFont> m_sample;
    bool m_setUp = false;

    QComboBox* m_face = nullptr;
    QComboBox* m_style = nullptr;
    QComboBox* m_size = nullptr;
    QCheckBox* m_strikeOut = nullptr;
    QCheckBox* m_underline = nullptr;
    QLabel* m_sampleText = nullptr;
};
