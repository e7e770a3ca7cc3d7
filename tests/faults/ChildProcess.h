// A child process with a pipe to its standard input and one from its standard output, for
// tests that need a second process: every wait is bounded, and a child still running when
// the object goes away is killed. The child starts as from a shell: every signal at its
// default and none blocked, whatever this process has set for itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> argv;
        std::filesystem::path cwd;
        std::filesystem::path stderrPath;  // empty: /dev/null
        std::vector<std::string> extraEnv; // "NAME=value", added to this process's
        // How standard error is handed over when not to a file: closed, or a pipe whose reader
        // has gone.
        enum class Stderr { File, Closed, DeadPipe } stderrMode = Stderr::File;
    };

    explicit ChildProcess(const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    bool Send(const std::string& line); // adds the LF
    void CloseInput();

    // The next line of output without its LF; nullopt when none came within the time or the
    // output has ended.
    std::optional<std::string> ReadLine(int timeoutMs);
    // Reads what is there within the time; false once the output has ended.
    bool ReadSome(int timeoutMs);
    // Takes a complete line already read, if there is one.
    std::optional<std::string> TakeLine();
    int OutputFd() const { return m_out; }

    void Kill(int signal);
    // The wait status, or nullopt when the child was still running after the time (it is then
    // killed).
    std::optional<int> Wait(int timeoutMs);

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    bool m_reaped = false;
    std::string m_pending;
};

// Waits for output from any of the children; false when none came within the time.
bool WaitForOutput(const std::vector<ChildProcess*>& children, int timeoutMs);
