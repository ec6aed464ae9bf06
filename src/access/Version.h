#pragma once
// The program's own version as the About box, the start-up screen, `ver` and
// --version show it.

constexpr const char* kProgramVersion = "3.10";  // version 3.1.0 as "%x.%x%x"
constexpr const char* kBuildDate = "April 2000";
