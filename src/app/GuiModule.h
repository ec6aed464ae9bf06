#pragma once
// The main window and every Qt widget live in a module of their own, loaded
// only when a window is wanted, so that the headless paths start without
// mapping the Qt libraries. The module sits beside the programs in the build
// tree (lib/tarvik/) and at ../lib/tarvik/ from the bin directory of an
// installed tree, as the shipped data does under share/tarvik.

#include <cstdio>
#include <filesystem>

#include "app/CommandLine.h"

inline constexpr char kGuiModuleFile[] = "tarvik-gui.so";
// The one symbol the module exports: a GuiEntry.
inline constexpr char kGuiEntrySymbol[] = "TarvikRunGui";
using GuiEntry = int (*)(int argc, char** argv, const CommandLine& options);

// Where the program built or installed as `executable` finds the module: the
// build tree's place when the file is there, else the installed one (which
// an error then names).
std::filesystem::path GuiModuleFor(const std::filesystem::path& executable);

// Loads the module of the running program and runs its main window; when the
// module is missing or cannot be loaded, says which file and why on `errors`
// and returns 1.
int RunGuiModule(int argc, char** argv, const CommandLine& options, std::FILE* errors);
