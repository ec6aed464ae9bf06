#pragma once
// The one detail dialog: builds its controls from a bit-field layout and
// forwards every click and entry to its BitFieldModel.

#include <QDialog>

#include <vector>

#include "regviews/BitFieldModel.h"

class QAbstractButton;
class QLineEdit;

class CBitFieldDialog : public QDialog {
    Q_OBJECT
public:
    CBitFieldDialog(BitFieldModel& model, QWidget* parent);

    // The check box or radio button of a field (its choice for radio groups), and a digit field's edit.
    QAbstractButton* Button(size_t field, size_t choice = 0) const { return m_buttons[field][choice]; }
    QLineEdit* Edit(size_t field) const { return m_edits[field]; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* MakeField(size_t field, QWidget* parent);
    QWidget* MakeFieldWidget(size_t field, QWidget* parent);
    void Sync();

    BitFieldModel& m_model;
    std::vector<std::vector<QAbstractButton*>> m_buttons;
    std::vector<QLineEdit*> m_edits;
    class QScrollArea* m_scroll = nullptr;
    bool m_shown = false;
};

// Runs the dialog modally; the dialog's value after OK, nothing after Cancel.
std::optional<uint32_t> RunBitFieldDialog(BitFieldModel& model, QWidget* parent);
