#pragma once
// The one register view window: builds its form from the group's table
// (offset label, label, edit field, bit controls, Details button per row,
// the protocol's buttons) and forwards every user action to the view's
// protocol, then shows the model again.

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "regviews/BitFieldModel.h"
#include "regviews/ViewProtocol.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CRegisterView : public QDialog {
    Q_OBJECT
public:
    // The model must be loaded; the view shows it at once.
    CRegisterView(std::unique_ptr<RegisterViewModel> model, QWidget* owner);
    ~CRegisterView() override;

    RegisterViewModel& Model() { return *m_model; }
    ViewProtocol& Protocol() { return *m_protocol; }
    QLineEdit* Field(size_t row) const { return m_rows[row].edit; }
    QLabel* OffsetLabel(size_t row) const { return m_rows[row].offset; }
    QWidget* Control(size_t row, size_t control, size_t choice = 0) const { return m_rows[row].controls[control][choice]; }
    QPushButton* DetailsButton(size_t row) const { return m_rows[row].details; }
    QPushButton* Button(std::string_view text) const;

    void reject() override;  // Escape: the protocol's Cancel

    // What a Details button runs; a test replaces it to answer for the dialog.
    using DialogRunner = std::function<std::optional<uint32_t>(BitFieldModel&, QWidget*)>;
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowWidgets {
        QLabel* offset = nullptr;
        QLineEdit* edit = nullptr;
        std::vector<std::vector<QWidget*>> controls;  // per control, per choice for radio groups
        QPushButton* details = nullptr;
    };

    void BuildForm();
    // The form with its rows and group boxes arranged so.
    QWidget* MakeForm(int rowsPerColumn, int sectionsPerLine);
    void GiveDetailsMnemonics();
    // Puts the row's widgets on `line` of the grid from column `first` on.
    QWidget* MakeRow(size_t row, QWidget* parent, class QGridLayout* grid, int line, int first);
    QWidget* MakeControl(size_t row, size_t control, QWidget* parent);
    void AddButtons(class QBoxLayout* layout);
    void Sync();
    void Run(const ViewAction& action);
    void OpenDetails(size_t row);
    std::optional<size_t> RowOfEdit(QObject* object) const;

    std::unique_ptr<RegisterViewModel> m_model;
    std::unique_ptr<ViewProtocol> m_protocol;
    std::vector<RowWidgets> m_rows;
    std::vector<QPushButton*> m_buttons;
    QPushButton* m_ok = nullptr;
    class QScrollArea* m_scroll = nullptr;
    DialogRunner m_runDialog;
    bool m_busy = false;     // a protocol action is running: focus changes commit nothing
    bool m_closing = false;  // the protocol has agreed to close
    bool m_shown = false;
};

// Loads the group and makes its window, or nothing when the load fails (the
// access layer has told the user why).
QWidget* MakeRegisterView(const RegisterGroup& group, DeviceContext& ctx, QWidget* owner);
