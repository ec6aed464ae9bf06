#pragma once
// A measuring aid for the start-up benchmark (scripts/bench-startup): with
// TARVIK_STARTUP_PROBE in the environment, the program announces the first
// exposure of its main window on standard output and leaves. The value 1
// only asks for the announcement; a wall-clock time in microseconds since
// the epoch, taken just before the program was started, adds the
// milliseconds from that time to the exposure.

class QWindow;

// Watches `window` when the environment asks for it; does nothing otherwise.
void WatchFirstExposure(QWindow* window);
