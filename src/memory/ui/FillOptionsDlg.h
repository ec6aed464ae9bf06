#pragma once
// "Memory Fill Options": random, sequential or pattern values, the start,
// increment and size in bytes, and the pattern. "Fill  Memory" checks the
// fields and stays open with a complaint until they are right.

#include <QDialog>

#include <array>
#include <optional>

#include "access/Prompter.h"
#include "memory/MemoryFill.h"

class QLineEdit;
class QRadioButton;

class CFillOptionsDlg : public QDialog {
    Q_OBJECT
public:
    CFillOptionsDlg(QWidget* parent, Prompter& prompter);

    // The options accepted, once the dialog has ended with "Fill  Memory".
    const std::optional<FillOptions>& Options() const { return m_options; }

    QRadioButton* ModeButton(FillMode mode) const { return m_modes[static_cast<size_t>(mode)]; }
    QLineEdit* StartField() const { return m_start; }
    QLineEdit* IncrementField() const { return m_increment; }
    QLineEdit* SizeField() const { return m_size; }
    QLineEdit* PatternField() const { return m_pattern; }

    void accept() override;

private:
    FillFields Fields() const;

    Prompter& m_prompter;
    PromptOwnerScope m_promptOwner;  // its complaints stand over it
    std::array<QRadioButton*, 3> m_modes{};
    QLineEdit* m_start = nullptr;
    QLineEdit* m_increment = nullptr;
    QLineEdit* m_size = nullptr;
    QLineEdit* m_pattern = nullptr;
    std::optional<FillOptions> m_options;
};
