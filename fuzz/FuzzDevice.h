#pragma once
// A device context with no boards behind it, for targets that only need the
// program's settings: prompts are answered "No" and waits are skipped.

#include <cstdio>

#include "access/DeviceContext.h"
#include "access/Prompter.h"
#include "support/NullQivApi.h"

class NoWait : public Sleeper {
public:
    void SleepMs(unsigned) override {}
};

struct BoardlessContext {
    NullQivApi api;
    TextPrompter prompter{stderr, PromptAnswer::No};
    NoWait sleeper;
    DeviceContext ctx{api, prompter, sleeper};
};
