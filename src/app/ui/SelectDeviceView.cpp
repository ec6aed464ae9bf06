/*
 * Builds the device-selection dialog as a thin view over CDeviceSelectModel: the model supplies
 * the rows, holds which row is marked and performs the selection, while the dialog only mirrors
 * that state. Clicks, double clicks and navigation keys all go to the model first, and ShowMark
 * then redraws the mark icons, the current row and the chip buttons from it. The chip radio
 * buttons are display only, and ShowChip restores them after any click. Both the Select button and
 * a double click end in SelectAndClose, so the model selects before the dialog closes.
 */
#include "app/ui/SelectDeviceView.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/Artwork.h"

namespace {

// Maps only the keys whose movement the model computes itself; any other key yields nullopt, so
// the tree widget handles it as usual.
std::optional<ListKey> ListKeyOf(int key) {
    switch (key) {
        case Qt::Key_Up: return ListKey::Up;
        case Qt::Key_Down: return ListKey::Down;
        case Qt::Key_PageUp: return ListKey::PageUp;
        case Qt::Key_PageDown: return ListKey::PageDown;
        case Qt::Key_Home: return ListKey::Home;
        case Qt::Key_End: return ListKey::End;
        default: return std::nullopt;
    }
}

}  // namespace

CSelectDeviceView::CSelectDeviceView(DeviceContext& ctx, QWidget& parent)
    : QDialog(&parent), m_ctx(ctx), m_model(ctx) {
    setWindowTitle("Select a PCI Device");

    m_list = new QTreeWidget;
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The column count comes from kDeviceColumns, and each row from the model is laid into these
    // columns cell by cell.
    m_list->setColumnCount(static_cast<int>(kDeviceColumns.size()));
    QStringList titles;
    for (const auto title : kDeviceColumns) titles << QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    m_list->setHeaderLabels(titles);
    const QFontMetrics metrics(m_list->header()->font());
    // Each column starts as wide as its header text plus its padding entry, so
    // kDeviceColumnPadding is indexed by the same column number and needs at least as many entries
    // as kDeviceColumns.
    for (int column = 0; column < titles.size(); ++column)
        m_list->setColumnWidth(column, metrics.horizontalAdvance(titles[column]) +
                                           kDeviceColumnPadding[static_cast<size_t>(column)]);
    m_list->header()->setStretchLastSection(true);
    // Items are added in the model's row order, so a top-level item index doubles as the model's
    // row index in Mark and MoveMark.
    for (const auto& row : m_model.Rows()) {
        QStringList cells;
        for (const auto& cell : row) cells << QString::fromStdString(cell);
        m_list->addTopLevelItem(new QTreeWidgetItem(cells));
    }
    // Sends the list's key presses through eventFilter, so navigation keys move the model's mark
    // rather than only Qt's current item.
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // A single click only marks the row and redraws; it does not select.
        m_model.Mark(m_list->indexOfTopLevelItem(item));
        ShowMark();
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        m_model.Mark(m_list->indexOfTopLevelItem(item));
        // A double click selects at once and then has the frame refresh its mode display, which
        // the Select button path does not do.
        SelectAndClose();
        m_ctx.Frame().UpdateModeDisplay();
    });

    auto* devices = new QGroupBox("PCI Devices found");
    auto* devicesLayout = new QVBoxLayout(devices);
    devicesLayout->addWidget(m_list);

    auto* chipRow = new QHBoxLayout;
    chipRow->addWidget(new QLabel("Chip Type:"));
    m_chipGroup = new QButtonGroup(this);
    for (size_t i = 0; i < kChipButtons.size(); ++i) {
        m_chipRadios[i] = new QRadioButton(QString::fromUtf8(kChipButtons[i].data(), static_cast<qsizetype>(kChipButtons[i].size())));
        // Button ids are the indexes into kChipButtons, the same indexes m_chipRadios uses and
        // ShowChip compares with m_shownChip.
        m_chipGroup->addButton(m_chipRadios[i], static_cast<int>(i));
        chipRow->addWidget(m_chipRadios[i]);
    }
    chipRow->addStretch();
    // The buttons show the marked device; clicking one only puts them back.
    connect(m_chipGroup, &QButtonGroup::buttonClicked, this, [this] { ShowChip(); });
    devicesLayout->addLayout(chipRow);

    auto* buttons = new QDialogButtonBox;
    QPushButton* select = buttons->addButton("&Select", QDialogButtonBox::AcceptRole);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    select->setDefault(true);
    // Accepting goes to SelectAndClose rather than accept(), so the model's selection is made
    // before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectDeviceView::SelectAndClose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(devices);
    layout->addWidget(buttons);
    resize(620, 300);
    // Shows the model's initial mark, and its chip, before the dialog appears.
    ShowMark();
    m_list->setFocus();
}

bool CSelectDeviceView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        // Only the six navigation keys are taken: the model moves the mark starting from the
        // list's current row, ShowMark redraws, and returning true keeps the tree widget from
        // moving its own current item as well.
        if (const auto key = ListKeyOf(static_cast<QKeyEvent*>(event)->key())) {
            m_model.MoveMark(*key, m_list->indexOfTopLevelItem(m_list->currentItem()));
            ShowMark();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CSelectDeviceView::ShowMark() {
    const int marked = m_model.Marked();
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        m_list->topLevelItem(row)->setIcon(0, RowIcon(row == marked));
    // topLevelItem returns null for an index out of range, so when the model marks no row the
    // current item is left as it is.
    if (QTreeWidgetItem* item = m_list->topLevelItem(marked)) m_list->setCurrentItem(item);
    ShowChip();
}

void CSelectDeviceView::ShowChip() {
    // A device whose chip is not recognised leaves the buttons as they were.
    if (const auto button = m_model.ChipButton()) m_shownChip = *button;
    // Exclusivity is switched off so that a value of -1 can leave every button unchecked, which an
    // exclusive group would not allow; it is switched back on afterwards.
    m_chipGroup->setExclusive(false);
    // Example: m_shownChip 2 checks only the third radio button, and -1 unchecks all four.
    for (size_t i = 0; i < m_chipRadios.size(); ++i) m_chipRadios[i]->setChecked(static_cast<int>(i) == m_shownChip);
    m_chipGroup->setExclusive(true);
}

void CSelectDeviceView::SelectAndClose() {
    // The model records the selection first; close() then hides the dialog.
    m_model.Select();
    close();
}

// The ToolView argument is not needed here; every device-selection view number gets the same
// dialog.
QWidget* MakeSelectDeviceView(const ToolWindowEnv& env, const ToolView&) {
    return new CSelectDeviceView(env.ctx, env.parent);
}
