#pragma once
// Runs a shell command line as the end-to-end tests do: what it printed on
// the streams the line sends to the pipe, and its exit status.

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct Outcome {
    std::string out;
    int status = -1;  // the exit status, -1 when the command did not exit normally
};

inline Outcome RunShellCommand(const std::string& command) {
    Outcome outcome;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.out.append(buffer, n);
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}
