#pragma once
// A terminal pane for tests: collects what it is given.

#include <mutex>
#include <string>

#include "access/TextSink.h"

class RecordingSink : public TextSink {
public:
    void AppendText(const char* text, size_t length) override {
        std::lock_guard lock(m_lock);
        m_text.append(text, length);
    }
    std::string Text() const {
        std::lock_guard lock(m_lock);
        return m_text;
    }

private:
    mutable std::mutex m_lock;
    std::string m_text;
};
