#pragma once
// Message boxes and questions of the core as Qt message boxes. Safe to call
// from any thread: a call from a worker thread waits for the box that the
// user-interface thread shows.

#include "access/Prompter.h"

class CQtPrompter : public Prompter {
public:
    PromptAnswer Ask(const std::string& text, PromptButtons buttons, PromptIcon icon) override;
};
