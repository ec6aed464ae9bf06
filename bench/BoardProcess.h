#pragma once
// tarvik-board run as its own process, as a user runs it beside Tarvik: the
// benchmark talks to it over the pty it prints, and stops it with SIGTERM.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>


#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

class BoardProcess {
public:
    // Starts `program` with `args`; DevicePath() is empty when it did not
    // start or printed no device.
    BoardProcess(const std::string& program, const std::vector<std::string>& args) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<std::string> words{program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (FILE* stream = fdopen(out[0], "r")) {
            char line[256];
            if (m_pid > 0 && std::fgets(line, sizeof line, stream)) {
                m_path = line;
                while (!m_path.empty() && m_path.back() == '\n') m_path.pop_back();
            }
            std::fclose(stream);
        } else {
            close(out[0]);
        }
    }
    ~BoardProcess() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    const std::string& DevicePath() const { return m_path; }

private:
    pid_t m_pid = -1;
    std::string m_path;
};
