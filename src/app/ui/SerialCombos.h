#pragma once
// The six serial-setting lists, as the "Select an Option" dialog and the
// "Serial Communications Setup" page both lay them out.

#include <array>
#include <span>
#include <string_view>

#include "app/SerialChoice.h"

class QComboBox;
class QFormLayout;

class SerialCombos {
public:
    // Adds one labelled list per setting to `form`: port, baud rate, data
    // bits, parity, stop bits, flow control.
    SerialCombos(QFormLayout* form, const std::array<std::string_view, 6>& labels,
                 std::span<const std::string_view> flowEntries);

    void Show(const SerialChoice& choice);
    SerialChoice Read() const;
    const std::array<QComboBox*, 6>& Lists() const { return m_lists; }

private:
    std::array<QComboBox*, 6> m_lists{};
};
