#pragma once
// What the hot-links dialog and menu need beyond the table itself.

#include <optional>
#include <string>

#include "app/HotLinks.h"

// The first entry (0 to 9) whose title or command line the properties file
// cannot hold, or nothing when all fit.
std::optional<size_t> FirstUnstorableEntry(const HotLinkTable& table);
// The refusal shown for that entry, numbered as the dialog's rows ("1" to "10").
std::string TooLongText(size_t entry);

// "Can't run <title> (<command line>)": a command line that could not start.
std::string CantRunText(const HotLink& link);

// Where "&Browse" starts: the directory part of the file edit's text, or
// empty when the text names no directory.
std::string BrowseDirectory(const std::string& fileText);
