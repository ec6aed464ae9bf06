#pragma once
// The "Select a PCI Device" tool window: the scanned devices in a report
// list with the open one marked, the marked device's chip type, and Select.

#include <QDialog>

#include <array>

#include "app/DeviceSelectModel.h"
#include "app/ui/ToolWindowCatalog.h"

class QButtonGroup;
class QRadioButton;
class QTreeWidget;

class CSelectDeviceView : public QDialog {
    Q_OBJECT
public:
    CSelectDeviceView(DeviceContext& ctx, QWidget& parent);

    QTreeWidget* List() const { return m_list; }
    QRadioButton* ChipRadio(int index) const { return m_chipRadios[static_cast<size_t>(index)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMark();
    void ShowChip();
    void SelectAndClose();

    DeviceContext& m_ctx;
    CDeviceSelectModel m_model;
    QTreeWidget* m_list = nullptr;
    QButtonGroup* m_chipGroup = nullptr;
    std::array<QRadioButton*, 4> m_chipRadios{};
    int m_shownChip = -1;  // the checked radio button, -1 for none
};

QWidget* MakeSelectDeviceView(const ToolWindowEnv& env, const ToolView& view);
