#pragma once
// A prompter for tests: records every text shown and answers questions from
// a script, in order. An unexpected question fails the test.

#include <deque>
#include <string>
#include <vector>

#include "access/Prompter.h"

class ScriptedPrompter : public Prompter {
public:
    PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;

    void Expect(PromptAnswer answer) { m_answers.push_back(answer); }
    const std::vector<std::string>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); }

private:
    std::deque<PromptAnswer> m_answers;
    std::vector<std::string> m_shown;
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
