#pragma once
// A prompter for tests: records every text shown and answers questions from
// a script, in order. An unexpected question fails the test.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "access/Prompter.h"

class ScriptedPrompter : public Prompter {
public:
    PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;

    PromptOwner SetOwner(PromptOwner owner) override;

    void Expect(PromptAnswer answer) { m_answers.push_back(answer); }
    // The owner each text was shown with, in order.
    const std::vector<PromptOwner>& Owners() const { return m_owners; }
    // Runs as each text is shown, before it is answered.
    std::function<void(const std::string& text)> onAsk;
    const std::vector<std::string>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); }

private:
    std::deque<PromptAnswer> m_answers;
    std::vector<std::string> m_shown;
    std::vector<PromptOwner> m_owners;
    PromptOwner m_owner = nullptr;
};

// A sleeper that records the waits instead of sleeping.
#include "access/Sleeper.h"
class RecordingSleeper : public Sleeper {
public:
    void SleepMs(unsigned milliseconds) override { waits.push_back(milliseconds); }
    unsigned Total() const {
        unsigned sum = 0;
        for (unsigned w : waits) sum += w;
        return sum;
    }
    std::vector<unsigned> waits;
};
