#include "access/Prompter.h"

PromptAnswer TextPrompter::Ask(const std::string& text, PromptButtons buttons, PromptIcon /*icon*/) {
    // Whatever standard output holds comes before the message.
    std::fflush(stdout);
    std::fprintf(m_out, "%s\n", text.c_str());
    std::fflush(m_out);
    if (buttons == PromptButtons::Ok) return PromptAnswer::Ok;
    if (m_answer == PromptAnswer::Cancel && buttons != PromptButtons::YesNoCancel) return PromptAnswer::No;
    return m_answer;
}
