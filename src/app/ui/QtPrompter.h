#pragma once
// Message boxes and questions of the core as Qt message boxes. Safe to call
// from any thread: a call from a worker thread waits for the box that the
// user-interface thread shows.
//
// A box stands over its owner: on the user-interface thread the owner the
// caller set (PromptOwnerScope), else the program's window the user last
// acted in, else the main window; a worker's box (the console's) belongs
// to the main window.

#include <QPointer>
#include <QWidget>

#include <memory>

#include "access/Prompter.h"

class QMessageBox;

// How the user interface names one of its windows to the prompter.
PromptOwner PromptOwnerOf(QWidget* widget);

class CQtPrompter : public Prompter {
public:
    CQtPrompter();
    ~CQtPrompter() override;

    void SetMainWindow(QWidget* window) { m_mainWindow = window; }
    PromptOwner SetOwner(PromptOwner owner) override;
    PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;

    // The window a box asked on the user-interface thread now stands over.
    QWidget* Owner() const;

private:
    class InputTracker;

    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_owner;
    std::unique_ptr<InputTracker> m_tracker;
};

// The box CQtPrompter shows, over `owner`: wide enough that no line of the
// text is broken while the screen has room for it.
std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& text, PromptButtons buttons, PromptIcon icon,
                                            QWidget* owner);
