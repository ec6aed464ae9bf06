#pragma once
// A measuring aid for the start-up benchmark (scripts/bench-startup): with
// TARVIK_STARTUP_PROBE=1 in the environment, the program announces the first
// exposure of its main window on standard output and leaves, so that the
// whole process time from exec to exit is the time to the first shown window.

class QWindow;

// Watches `window` when the environment asks for it; does nothing otherwise.
void WatchFirstExposure(QWindow* window);
