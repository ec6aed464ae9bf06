#pragma once
// The program's versions. The release (the project's version in the build)
// names this build; the monitor version is the one the windows, `ver` and
// the start-up screen show, which boards and users know the monitor by.

constexpr const char* kProgramVersion = "3.10";  // monitor version 3.1.0 as "%x.%x%x"
constexpr const char* kBuildDate = "April 2000";

// The release, as "MAJOR.MINOR.PATCH".
const char* ReleaseVersion();
