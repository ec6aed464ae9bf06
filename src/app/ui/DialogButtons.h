#pragma once
// The "&OK" and "&Cancel" row of a modal dialog, and the one order of a
// tool window's own buttons.

#include <span>

class QDialog;
class QDialogButtonBox;

// OK is the default button; the two end the dialog through its own
// accept() and reject(), so a dialog that checks its input on OK still does.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

class QBoxLayout;
class QPushButton;

// Puts a tool window's buttons at the right of `row` in the order every
// window keeps: its actions as given, then the button that closes after
// doing its work (OK), then the one that only closes (Cancel, Close).
// `ok` may be null.
void AddButtonRow(QBoxLayout* row, std::span<QPushButton* const> actions, QPushButton* ok, QPushButton* close);
