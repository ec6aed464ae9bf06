#pragma once
// A register view as text, for scripts and comparisons: the caption, then
// one line per shown field with its offset label, its label on one line and
// its value text, tab-separated, exactly as the view shows them. With
// `bits`, each register that has a detail dialog is followed by the fields
// that dialog would show for it (BitFieldLines).

#include <optional>
#include <string>

#include "access/DeviceContext.h"
#include "regviews/RegisterMap.h"

// Loads the group as the view does; nothing when the load fails.
std::optional<std::string> RegisterViewText(const RegisterGroup& group, DeviceContext& ctx, bool bits = false);
