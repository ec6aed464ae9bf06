#pragma once
// A main window for tests: keeps the status notes the core asks it to show.

#include <mutex>
#include <string>
#include <vector>

#include "access/StatusNotes.h"

class RecordingFrame : public FrameEvents, public StatusNotes {
public:
    void ShowStatusMessage(const std::string& text) override {
        std::lock_guard lock(m_lock);
        m_notes.push_back(text);
    }
    std::vector<std::string> Notes() const {
        std::lock_guard lock(m_lock);
        return m_notes;
    }

private:
    mutable std::mutex m_lock;  // the console's worker reports too
    std::vector<std::string> m_notes;
};
