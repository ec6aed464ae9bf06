#pragma once
// "Application Hot Links": the ten user-defined programs of the Hot Links
// menu, each with a check box, a name and a command line.

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/TarvikDoc.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// Runs the file dialog of "&Browse", starting in a directory; nothing when cancelled.
using ChooseProgram = std::function<std::optional<std::string>(const std::string& directory)>;

class CHotLinksDlg : public QDialog {
    Q_OBJECT
public:
    CHotLinksDlg(QWidget* parent, CTarvikDoc& doc, Prompter& prompter);

    void SetChooseProgram(ChooseProgram choose) { m_chooseProgram = std::move(choose); }

    QCheckBox* EnabledCheck(size_t row) const { return m_rows[row].enabled; }
    QLineEdit* TitleEdit(size_t row) const { return m_rows[row].title; }
    QLineEdit* FileEdit(size_t row) const { return m_rows[row].file; }
    QPushButton* BrowseButton() const { return m_browse; }

    // Copies every row into the table; refuses a text the file cannot hold.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QCheckBox* enabled = nullptr;
        QLineEdit* title = nullptr;
        QLineEdit* file = nullptr;
    };

    void OnBrowse();
    // The edits of each column are as wide as its longest text, the
    // command lines as far as the screen allows.
    void FitTexts();

    CTarvikDoc& m_doc;
    Prompter& m_prompter;
    PromptOwnerScope m_promptOwner;  // its messages stand over it
    ChooseProgram m_chooseProgram;
    std::array<Row, kHotLinkCount> m_rows;
    QLineEdit* m_browseTarget = nullptr;
    QPushButton* m_browse = nullptr;
};
