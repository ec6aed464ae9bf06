/*
 * Records each shown text together with the owner set at that moment; OK-only messages answer
 * themselves, and every other question takes the next scripted answer.
 */
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

PromptOwner ScriptedPrompter::SetOwner(PromptOwner owner) {
    const PromptOwner previous = m_owner;
    m_owner = owner;
    return previous;
}

PromptAnswer ScriptedPrompter::Ask(const std::string& text, PromptButtons buttons, PromptIcon /*icon*/) {
    m_shown.push_back(text);
    m_owners.push_back(m_owner);
    if (onAsk) onAsk(text);
    if (buttons == PromptButtons::Ok) return PromptAnswer::Ok;
    // An empty script fails the test without stopping it, and the question is answered with
    // Cancel.
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        return PromptAnswer::Cancel;
    }
    PromptAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
