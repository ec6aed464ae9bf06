/*
 * Creates the six serial-setting combo boxes in one fixed order (port, baud rate, data bits,
 * parity, stop bits, flow control) and converts between their current indexes and a SerialChoice.
 * The constructor, Show and Read all rely on that same order, so a SerialChoice field always meets
 * the same list.
 */
#include "app/ui/SerialCombos.h"

#include <QComboBox>
#include <QFormLayout>

#include "app/ui/UiText.h"

SerialCombos::SerialCombos(QFormLayout* form, const std::array<std::string_view, 6>& labels,
                           std::span<const std::string_view> flowEntries) {
    // Only the flow-control entries differ per caller; the other five tables are shared.
    const std::array<std::span<const std::string_view>, 6> entries{
        kPortEntries, kBaudEntries, kDataBitsEntries, kParityEntries, kStopBitsEntries, flowEntries};
    for (size_t i = 0; i < m_lists.size(); ++i) {
        m_lists[i] = new QComboBox;
        FillCombo(m_lists[i], entries[i]);
        form->addRow(Qs(labels[i]), m_lists[i]);
    }
}

void SerialCombos::Show(const SerialChoice& choice) {
    const std::array<int, 6> entries{choice.port,   choice.baudRate, choice.dataBits,
                                     choice.parity, choice.stopBits, choice.flowControl};
    // Each field of the choice is an entry index into its list.
    for (size_t i = 0; i < m_lists.size(); ++i) m_lists[i]->setCurrentIndex(entries[i]);
}

SerialChoice SerialCombos::Read() const {
    // A list with no entry chosen reads back as -1 and is passed on unchanged.
    return {m_lists[0]->currentIndex(), m_lists[1]->currentIndex(), m_lists[2]->currentIndex(),
            m_lists[3]->currentIndex(), m_lists[4]->currentIndex(), m_lists[5]->currentIndex()};
}
