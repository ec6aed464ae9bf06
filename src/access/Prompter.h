#pragma once
// The one way core code shows a message box or asks a question. The Qt
// implementation uses QMessageBox, tests script the answers, the headless
// console prints to standard error and answers from the command line.

#include <cstdio>
#include <string>

enum class PromptButtons { Ok, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Yes, No, Cancel };
enum class PromptIcon { Information, Warning, Error, Question };

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) = 0;

    // A message box with an OK button.
    void Message(const std::string& text, PromptIcon icon = PromptIcon::Error) { Ask(text, PromptButtons::Ok, icon); }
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
