/*
 * Starts a program by fork and exec with pipes on its standard input and output, then exchanges
 * lines with it. ReadSome moves bytes from the pipe into m_pending, TakeLine cuts complete lines
 * off its front, and ReadLine alternates the two until its deadline. A descriptor of -1 marks an
 * end that is closed, and m_reaped marks a child whose status has been collected, after which its
 * pid may belong to another process and must not be signalled.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
// A write to a child that has died must fail, not end the test.
const bool g_sigpipeIgnored = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}();

int PollIn(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int r;
    do
        r = ::poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    return r;
}
} // namespace

ChildProcess::ChildProcess(const Options& options) {
    (void)g_sigpipeIgnored;
    // Everything the child needs is prepared before fork: after it, only exec-safe calls.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    for (const std::string& extra : options.extraEnv) {
        // The name keeps its '=': "A=1" gives "A=", which drops an inherited "A=0" but leaves
        // "AB=0" alone.
        const std::string name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
        env.push_back(extra);
    }
    // These pointers lead into the strings of env and args, so neither vector may change between
    // here and execve.
    std::vector<char*> envp, argv;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = options.argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string cwd = options.cwd.string();
    const std::string err = options.stderrPath.empty() ? "/dev/null" : options.stderrPath.string();

    int in[2], out[2];
    // Close-on-exec keeps this process's pipe ends out of the new program; holding the write end
    // of its own input, the child would never see the end that CloseInput signals. The copies dup2
    // makes do not carry the flag.
    if (::pipe2(in, O_CLOEXEC) != 0)
        return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    int errFd = -1;
    if (options.stderrMode == Options::Stderr::DeadPipe) {
        int dead[2];
        if (::pipe2(dead, O_CLOEXEC) == 0) {
            ::close(dead[0]);
            // The read end is already closed, so every write to this one fails.
            errFd = dead[1];
        }
    } else {
        errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    const bool closeErr = options.stderrMode == Options::Stderr::Closed;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Ignored signals and the signal mask survive exec, so the SIGPIPE ignored above would
        // otherwise be ignored in the child too.
        for (int sig = 1; sig < NSIG; ++sig)
            std::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // A failed set-up exits with 125 and a failed execve with 127; Started() is true in both
        // cases, and the status from Wait tells them apart. _exit leaves the parent's buffered
        // output and exit handlers alone.
        if ((!cwd.empty() && ::chdir(cwd.c_str()) != 0) || errFd < 0 ||
            ::dup2(in[0], STDIN_FILENO) < 0 || ::dup2(out[1], STDOUT_FILENO) < 0 ||
            (closeErr ? ::close(STDERR_FILENO) != 0 && errno != EBADF
                      : ::dup2(errFd, STDERR_FILENO) < 0))
            ::_exit(125);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (errFd >= 0)
        ::close(errFd);
    m_in = in[1];
    m_out = out[0];
    // A failed fork leaves -1 here, which Started() reports as false.
    m_pid = pid;
}

ChildProcess::~ChildProcess() {
    // Waiting after the kill keeps the child from staying behind as a zombie.
    if (m_pid > 0 && !m_reaped) {
        ::kill(m_pid, SIGKILL);
        int status;
        ::waitpid(m_pid, &status, 0);
    }
    if (m_in >= 0)
        ::close(m_in);
    if (m_out >= 0)
        ::close(m_out);
}

bool ChildProcess::Send(const std::string& line) {
    if (m_in < 0)
        return false;
    const std::string data = line + '\n';
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // A pipe may take just part of the data, so the rest is offered again from where the last
        // write stopped.
        const ssize_t n = ::write(m_in, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void ChildProcess::CloseInput() {
    if (m_in >= 0)
        ::close(m_in);
    m_in = -1;
}

std::optional<std::string> ChildProcess::TakeLine() {
    const std::size_t lf = m_pending.find('\n');
    if (lf == std::string::npos)
        return std::nullopt;
    std::string line = m_pending.substr(0, lf);
    m_pending.erase(0, lf + 1);
    return line;
}

bool ChildProcess::ReadSome(int timeoutMs) {
    // A timeout returns true, because the output is still open; the caller has to look in
    // m_pending to learn whether anything came.
    if (m_out < 0 || PollIn(m_out, timeoutMs) <= 0)
        return m_out >= 0;
    char buffer[64 * 1024];
    ssize_t n;
    do
        n = ::read(m_out, buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    // Zero means that the last writer has closed the pipe. An unfinished last line stays in
    // m_pending, where TakeLine does not hand it out.
    if (n <= 0) {
        ::close(m_out);
        m_out = -1;
        return false;
    }
    m_pending.append(buffer, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> ChildProcess::ReadLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (auto line = TakeLine())
            return line;
        // Each round gets just the time that remains, so a line arriving in pieces cannot stretch
        // the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count())))
            return TakeLine();
    }
}

void ChildProcess::Kill(int signal) {
    if (m_pid > 0 && !m_reaped)
        ::kill(m_pid, signal);
}

std::optional<int> ChildProcess::Wait(int timeoutMs) {
    if (m_pid <= 0 || m_reaped)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        // WNOHANG makes this return 0 at once while the child runs, which leads to the deadline
        // check and a short sleep.
        const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            m_reaped = true;
            return status;
        }
        if (r < 0 && errno != EINTR)
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            m_reaped = true;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Lines already in m_pending do not count here, so take those first. The end of a child's output
// also wakes the poll, and ReadSome then tells it from data.
bool WaitForOutput(const std::vector<ChildProcess*>& children, int timeoutMs) {
    std::vector<pollfd> fds;
    for (ChildProcess* c : children)
        if (c->OutputFd() >= 0)
            fds.push_back({c->OutputFd(), POLLIN, 0});
    if (fds.empty())
        return false;
    int r;
    do
        r = ::poll(fds.data(), fds.size(), timeoutMs);
    while (r < 0 && errno == EINTR);
    return r > 0;
}
