#pragma once
// The console's prompt, written after the last run of a line and when an
// interactive entry or a repeat ends.

#include <string_view>

constexpr std::string_view kPrompt = "\r\n&";
