#pragma once
// A detail dialog's fields as text, for bug reports and scripts: one line
// per field, two spaces, the control's label, a tab and what the control
// shows (check boxes "on" or "off", radio groups the chosen entry or "-",
// numbers in the dialog's digits).

#include <string>

#include "regviews/BitFieldModel.h"

std::string BitFieldLines(const BitFieldModel& dialog);

// The name a field goes by: its label, else its group box, else its
// entries joined by "/" (a radio group the dialog leaves unnamed).
std::string FieldName(const BitField& field);
