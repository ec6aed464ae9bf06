#pragma once
// The "&OK" and "&Cancel" row of a modal dialog.

class QDialog;
class QDialogButtonBox;

// OK is the default button; the two end the dialog through its own
// accept() and reject(), so a dialog that checks its input on OK still does.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);
