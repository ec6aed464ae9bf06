#pragma once
// Standard input read in the pieces it arrives in, so that the console can
// tell what was already waiting (a script piped in, keys typed ahead) from
// what is typed later, and can use up a whole typed line as one key.

#include <string>

class TypedInput {
public:
    static constexpr int kEnd = -1;

    explicit TypedInput(int fd) : m_fd(fd) {}

    int Descriptor() const { return m_fd; }
    // True when a character can be taken without waiting (end of input counts).
    bool Waiting() const;
    // Waits for input; true at its end (or on a read error).
    bool Ended();
    // The next character, waiting for it; kEnd at end of input.
    int Next();
    // Uses up the typed line up to and including its line end (what has
    // arrived of it when no line end has); the last character used up.
    int DropLine();

private:

    int m_fd;
    std::string m_buffer;
    size_t m_next = 0;
};
