#pragma once
// The one way core code shows a message box or asks a question. The Qt
// implementation uses QMessageBox, tests script the answers, the headless
// console prints to standard error and answers from the command line.

#include <cstdio>
#include <string>

enum class PromptButtons { Ok, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Yes, No, Cancel };
enum class PromptIcon { Information, Warning, Error, Question };

// The window a box belongs to, as the user interface names it; the core
// only hands it on. Null: the program's main window.
using PromptOwner = const void*;

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) = 0;

    // A message box with an OK button.
    void Message(const std::string& text, PromptIcon icon = PromptIcon::Error) { Ask(text, PromptButtons::Ok, icon); }

    // Boxes asked on the user-interface thread from now on belong to
    // `owner`; returns the owner before. A prompter without windows keeps none.
    virtual PromptOwner SetOwner(PromptOwner) { return nullptr; }
};

// Boxes asked while the scope lives belong to `owner`; the owner before
// comes back when it ends.
class PromptOwnerScope {
public:
    PromptOwnerScope(Prompter& prompter, PromptOwner owner) : m_prompter(prompter), m_previous(prompter.SetOwner(owner)) {}
    ~PromptOwnerScope() { m_prompter.SetOwner(m_previous); }
    PromptOwnerScope(const PromptOwnerScope&) = delete;
    PromptOwnerScope& operator=(const PromptOwnerScope&) = delete;

private:
    Prompter& m_prompter;
    PromptOwner m_previous;
};

// Writes each message box to a stream and answers questions with a fixed answer.
class TextPrompter : public Prompter {
public:
    TextPrompter(std::FILE* out, PromptAnswer answer) : m_out(out), m_answer(answer) {}
    PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;

private:
    std::FILE* m_out;
    PromptAnswer m_answer;
};
