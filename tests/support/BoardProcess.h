#pragma once
// tarvik-board serving a 6273 at a pty link while this object lives, for the
// end-to-end tests of the real program in serial mode.

#include <sys/types.h>

#include <string>
#include <vector>

class BoardProcess {
public:
    BoardProcess(const std::string& boardBinary, const std::string& link, std::vector<std::string> options = {});
    ~BoardProcess();
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    // The link exists: the board serves it.
    bool Ready() const;

private:
    std::string m_link;
    pid_t m_pid = -1;
};
