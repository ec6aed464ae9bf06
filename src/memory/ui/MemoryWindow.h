#pragma once
// "Memory Display": the memory window. Shows its model and forwards the
// user's choices and buttons to it; the wait cursor stands while a block is
// read, and the display is redrawn line by line.

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "app/ui/ToolWindowCatalog.h"
#include "memory/MemoryWindowModel.h"

class CMemoryDisplay;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CMemoryWindow : public QDialog {
    Q_OBJECT
public:
    CMemoryWindow(std::unique_ptr<MemoryWindowModel> model, DeviceContext& ctx, QWidget* parent);

    MemoryWindowModel& Model() { return *m_model; }
    QRadioButton* SpaceButton(MemorySpace space) const { return m_spaces[static_cast<size_t>(space)]; }
    QGroupBox* SpaceGroup() const { return m_spaceGroup; }
    QRadioButton* WidthButton(int bytes) const;
    QLabel* OffsetCaption() const { return m_caption; }
    QLineEdit* OffsetField() const { return m_offset; }
    CMemoryDisplay* Display() const { return m_display; }
    QPushButton* ReadButton() const { return m_read; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* WriteButton() const { return m_write; }
    QPushButton* FillButton() const { return m_fill; }
    QPushButton* CancelButton() const { return m_cancel; }

    // What "Memory &Fill" runs to ask for the options; a test replaces it to
    // answer for the dialog.
    using FillDialogRunner = std::function<std::optional<FillOptions>(QWidget*)>;
    void SetFillDialogRunner(FillDialogRunner runner) { m_runFillDialog = std::move(runner); }
    // How long a fill runs before its progress appears (half a second); a
    // test shows it at once.
    void SetFillProgressDelay(int milliseconds) { m_fillProgressDelayMs = milliseconds; }

private:
    QGroupBox* MakeSpaces();
    QGroupBox* MakeWidths();
    // Runs one of the model's actions with the offset typed, then shows the
    // model; a refused offset takes the focus.
    void Run(const std::function<bool()>& action);
    void Fill();
    void Show();

    std::unique_ptr<MemoryWindowModel> m_model;
    DeviceContext& m_ctx;
    std::array<QRadioButton*, kMemorySpaces.size()> m_spaces{};
    QGroupBox* m_spaceGroup = nullptr;
    std::array<QRadioButton*, 3> m_widths{};
    QLabel* m_caption = nullptr;
    QLineEdit* m_offset = nullptr;
    CMemoryDisplay* m_display = nullptr;
    QPushButton* m_read = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_write = nullptr;
    QPushButton* m_fill = nullptr;
    QPushButton* m_cancel = nullptr;
    FillDialogRunner m_runFillDialog;
    int m_fillProgressDelayMs;
};

// Reads the console's variables again, then makes the window on the current device.
QWidget* MakeMemoryWindow(const ToolWindowEnv& env, const ToolView& view);
