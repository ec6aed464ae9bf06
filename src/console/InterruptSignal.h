#pragma once
// Ctrl-C for a program without windows: SIGINT is blocked in the thread that
// makes this object and in every thread started after it, and arrives
// instead as a readable descriptor that the input loop watches beside
// standard input. Make it before any other thread starts.

#include <signal.h>

class InterruptSignal {
public:
    InterruptSignal();
    ~InterruptSignal();
    InterruptSignal(const InterruptSignal&) = delete;
    InterruptSignal& operator=(const InterruptSignal&) = delete;

    // Readable while a Ctrl-C waits; -1 when none could be opened (Ctrl-C
    // then ends the program as it would without this object).
    int Descriptor() const { return m_fd; }
    // Takes the waiting Ctrl-C; false when none waited.
    bool Take();
    // Ends the program as an unhandled Ctrl-C does, after flushing standard output.
    [[noreturn]] void EndProgram();

private:
    sigset_t m_previousMask;
    int m_fd = -1;
};
