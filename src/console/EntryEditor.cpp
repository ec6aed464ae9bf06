/*
 * Runs interactive entry under one mutex shared by Start on the worker and Key on the
 * user-interface thread. Hex digits are buffered and echoed, and any other key writes them. A
 * space then advances by the increment and shows the next unit; every other key ends entry and
 * reprints the prompt.
 */
#include "console/EntryEditor.h"

#include <cctype>

#include "access/HexFormat.h"
#include "access/ParseHex.h"
#include "console/Prompt.h"

void EntryEditor::Start(uint32_t address, int width, uint32_t increment) {
    std::lock_guard lock(m_lock);
    m_width = width;
    m_increment = increment;
    m_address = address;
    m_digits.clear();
    m_active = true;
    Write(Hex(address, 8) + " ");
    ShowValue();
}

void EntryEditor::ShowValue() {
    uint32_t value = 0;
    if (!m_memory.ReadUnit(m_address, value, m_width)) return;
    Write(" " + Hex(value, 2 * m_width) + ":");
    m_memory.SetCurrentAddress(m_address);
}

void EntryEditor::WriteDigits() {
    uint32_t value = 0;
    if (ParseHex(m_digits, 16, value)) m_memory.WriteUnit(m_address, value, m_width);
    m_digits.clear();
}

void EntryEditor::Key(char key) {
    std::lock_guard lock(m_lock);
    if (!m_active) return;
    if (std::isxdigit(static_cast<unsigned char>(key))) {
        // For width 2 at most four digits are kept, and any further digits are neither stored nor
        // echoed.
        if (m_digits.size() < static_cast<size_t>(2 * m_width)) {
            m_digits += key;
            Write(std::string_view(&key, 1));
        }
        return;
    }
    WriteDigits();
    if (key == ' ') {
        m_address += m_increment;
        ShowValue();
        return;
    }
    m_active = false;
    Write(kPrompt);
}
