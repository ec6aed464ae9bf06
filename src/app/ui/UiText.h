/*
 * Converts table texts to QString and fills combo boxes from string tables in table order, so an
 * entry's index in the table equals its index in the combo box.
 */
#pragma once
// Texts of the core tables as Qt strings.

#include <QComboBox>
#include <QString>

#include <span>
#include <string>
#include <string_view>

// Uses data and size because a string_view need not end in a null character.
inline QString Qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline QString Qs(const std::string& text) { return QString::fromStdString(text); }
inline QString Qs(const char* text) { return QString::fromUtf8(text); }

inline void FillCombo(QComboBox* combo, std::span<const std::string_view> entries) {
    for (const auto entry : entries) combo->addItem(Qs(entry));
}
