#pragma once
// The device context's services for a benchmark: every question answered No
// without a word, and waits that take no time.

#include <string>

#include "access/Prompter.h"
#include "access/Sleeper.h"

class Quiet : public Prompter {
public:
    PromptAnswer Ask(const std::string&, PromptButtons, PromptIcon) override { return PromptAnswer::No; }
};

class NoSleep : public Sleeper {
public:
    void SleepMs(unsigned) override {}
};
