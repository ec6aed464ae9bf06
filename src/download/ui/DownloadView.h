#pragma once
// The "Download to IOP" tool window: shows the download workflow's
// controls, message list, status line and progress, and hands every click
// and edit to the workflow. Downloads run on the user-interface thread; the
// window stays responsive through the workflow's event pumping.

#include <QDialog>

#include <array>
#include <memory>

#include "download/DownloadWorkflow.h"
#include "download/ui/SettingsRememberedFiles.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

class CDownloadView : public QDialog, private WorkflowDisplay {
    Q_OBJECT
public:
    // `remembered` keeps the file history; the program's settings by default.
    CDownloadView(DeviceContext& ctx, QWidget* parent, std::unique_ptr<RememberedFilesStore> remembered = nullptr,
                  std::unique_ptr<XmodemClock> clock = nullptr);
    ~CDownloadView() override;

    DownloadWorkflow& Workflow() { return *m_workflow; }
    QComboBox* FileCombo() const { return m_file; }
    QComboBox* AddressCombo() const { return m_address; }
    QComboBox* EntryCombo() const { return m_entry; }
    QRadioButton* RamRadio() const { return m_ram; }
    QRadioButton* FlashRadio() const { return m_flash; }
    // CO&FF, Bi&nary, I&BM ELF, &S-Record.
    QRadioButton* TypeRadio(size_t index) const { return m_types[index]; }
    QLabel* AddressLabel() const { return m_addressLabel; }
    QListWidget* MessageList() const { return m_messages; }
    QLineEdit* StatusLine() const { return m_status; }
    QProgressBar* Progress() const { return m_progress; }
    QLabel* ProgressText() const { return m_progressText; }
    QPushButton* DownloadButton() const { return m_download; }
    QPushButton* CloseButton() const { return m_close; }
    QPushButton* BrowseButton() const { return m_browse; }
    QPushButton* ReadBinaryButton() const { return m_readBinary; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // WorkflowDisplay
    void MessageAdded(const std::string& line) override;
    void MessagesCleared() override;
    void StatusShown(const std::string& text, bool listed) override;
    void ProgressShown(const TransferProgress& progress) override;
    void ProgressCleared() override;
    void ControlsChanged() override;
    void PumpEvents() override;
    void ShowWaitCursor(bool busy) override;

    void BuildControls();
    void Connect();
    void OnBrowse();
    void OnReadBinary();
    void OnCloseButton();
    static void ShowCombo(QComboBox* combo, const ComboState& state);

    std::unique_ptr<RememberedFilesStore> m_remembered;
    std::unique_ptr<XmodemClock> m_clock;
    std::unique_ptr<DownloadWorkflow> m_workflow;
    bool m_showing = false;  // the view is being brought up to date, not edited
    bool m_waitCursor = false;

    QComboBox* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QRadioButton* m_ram = nullptr;
    QRadioButton* m_flash = nullptr;
    QCheckBox* m_reset = nullptr;
    QButtonGroup* m_typeGroup = nullptr;
    std::array<QRadioButton*, 4> m_types{};
    QLabel* m_addressLabel = nullptr;
    QComboBox* m_address = nullptr;
    QComboBox* m_entry = nullptr;
    QListWidget* m_messages = nullptr;
    QLineEdit* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QPushButton* m_readBinary = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_close = nullptr;
};

// The view on the current device, as a tool window of `parent`.
QWidget* MakeDownloadView(DeviceContext& ctx, QWidget* parent);
