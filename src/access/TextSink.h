#pragma once
// Where text for a pane goes: the console and terminal panes' text grids
// implement it; the console engine and the serial reader write to it from
// their own threads, so implementations serialise AppendText.

#include <cstddef>

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void AppendText(const char* text, size_t length) = 0;
};
