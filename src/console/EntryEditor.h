#pragma once
// Interactive memory entry ("eb 1000"): shows the unit at the entry address
// and takes the keys typed into the console until Enter or another key ends
// it. Hexadecimal digits replace the unit, the space bar writes them and
// moves on. Started by the command worker, fed by the user-interface thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "access/TextSink.h"
#include "console/ConsoleMemory.h"

class EntryEditor {
public:
    EntryEditor(ConsoleMemory& memory, TextSink& out) : m_memory(memory), m_out(out) {}

    void Start(uint32_t address, int width, uint32_t increment);
    bool Active() const { return m_active; }
    // A key typed while entry is active.
    void Key(char key);

private:
    void ShowValue();
    void WriteDigits();
    void Write(std::string_view text) { m_out.AppendText(text.data(), text.size()); }

    ConsoleMemory& m_memory;
    TextSink& m_out;
    std::mutex m_lock;
    std::atomic<bool> m_active{false};
    int m_width = 1;
    uint32_t m_increment = 1;
    uint32_t m_address = 0;
    std::string m_digits;
};
