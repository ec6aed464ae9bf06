#pragma once
// The EEPROM utility window of every chip: builds its groups of labelled
// fields, the offset display choice and the member's buttons from the
// editor's tables, and forwards each action to the EepromEditor.

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eeprom/EepromEditor.h"
#include "regviews/BitFieldModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CEepromView : public QDialog {
    Q_OBJECT
public:
    // The editor has opened; the view initialises it once it is set up.
    CEepromView(std::unique_ptr<EepromEditor> editor, DeviceContext& ctx, QWidget* owner);
    ~CEepromView() override;

    EepromEditor& Editor() { return *m_editor; }
    QLineEdit* Field(size_t field) const { return m_fields[field].edit; }
    QLabel* OffsetLabel(size_t field) const { return m_fields[field].offset; }
    QPushButton* DetailButton(size_t field) const { return m_fields[field].detail; }
    QPushButton* Button(std::string_view text) const;
    QRadioButton* DisplayChoice(OffsetDisplay display) const { return m_displayChoices[static_cast<size_t>(display)]; }
    QLabel* EepromType() const { return m_eepromType; }
    QLabel* Note() const { return m_note; }

    // What the file buttons and the "->" buttons run; tests answer for the dialogs.
    using FileChooser = std::function<std::optional<std::string>(bool save)>;
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    using DialogRunner = std::function<std::optional<uint32_t>(BitFieldModel&, QWidget*)>;
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    void reject() override;  // Escape and the close button

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct FieldWidgets {
        QLabel* offset = nullptr;
        QLineEdit* edit = nullptr;
        QPushButton* detail = nullptr;
    };

    void BuildForm();
    QPushButton* AddButton(std::string_view text, std::function<void()> action);
    void Sync();
    void ShowLabels();
    void OnWrite(bool thenClose);
    void OnLoad();
    void OnSave();
    void OnDetail(size_t field);
    std::optional<std::string> RunFileDialog(bool save);

    std::unique_ptr<EepromEditor> m_editor;
    DeviceContext& m_ctx;
    std::vector<FieldWidgets> m_fields;
    std::vector<QPushButton*> m_buttons;
    std::array<QRadioButton*, 2> m_displayChoices{};
    QLabel* m_eepromType = nullptr;
    QLabel* m_note = nullptr;
    class QScrollArea* m_scroll = nullptr;
    bool m_shown = false;
    FileChooser m_chooseFile;
    DialogRunner m_runDialog;
};

// The window of `chip`'s EEPROM utility, or nullptr when it does not open
// (the user declined, or the device read it needs first failed).
QWidget* MakeEepromView(ChipType chip, DeviceContext& ctx, QWidget* owner);
