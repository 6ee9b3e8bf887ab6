/*
 * Starts a program as a forked child and collects its result. Run sends the child's standard
 * output and error to .stdout and .stderr in the work directory, with input from /dev/null. It
 * polls waitpid every 20 ms, sends the requested signal once the test's condition turns true, and
 * kills the child at the timeout. RunInTerminal instead runs the child in a pseudo-terminal of the
 * given width and reads everything written to it from the master side. In both, the child clears
 * the locale variables before adding the request's environment, and exitCode stays -1 unless the
 * child exited normally in time.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

// Empty when the file cannot be opened.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// In a forked child: runs the program with its arguments, or ends the child with status 127.
[[noreturn]] void ExecOrExit(const std::vector<std::string>& args) {
    // execv needs a null-terminated array. It does no PATH search, so args[0] must be a path.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // _exit skips the atexit handlers and the stdio buffers copied from the parent, which exit
    // would run or flush a second time.
    _exit(127);
}

// In a forked child: the locale variables of the test's machine are cleared, then the
// request's own are set.
void SetEnvironment(const std::vector<std::string>& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    // putenv keeps the pointer rather than a copy, which is valid here because the request's
    // strings live until execv replaces the process.
    for (const auto& e : environment) putenv(const_cast<char*>(e.c_str()));
}

}  // namespace

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

RunResult Run(const RunRequest& request) {
    RunResult result;
    const std::string outPath = request.workDir + "/.stdout", errPath = request.workDir + "/.stderr";
    // An earlier run's output must not be read as this one's before the child opens its own.
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        // Any failed open or chdir ends the child with 127, the same status as a failed exec.
        if (out < 0 || err < 0 || in < 0 || chdir(request.workDir.c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        SetEnvironment(request.environment);
        ExecOrExit(request.args);
    }
    if (pid < 0) return result;

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Clock::time_point interruptAt{};
    bool interruptArmed = false, interrupted = false;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        const auto now = Clock::now();
        // The condition is polled once per 20 ms turn, and only until it first answers true; after
        // that the delay runs from that moment.
        if (request.interruptWhen && !interruptArmed && request.interruptWhen()) {
            interruptArmed = true;
            interruptAt = now + std::chrono::milliseconds(request.interruptDelayMs);
        }
        if (interruptArmed && !interrupted && now >= interruptAt) {
            kill(pid, request.interruptSignal);
            // Both signals are sent in the same turn, so the second arrives while the first may
            // still be pending.
            if (request.secondSignal != 0) kill(pid, request.secondSignal);
            interrupted = true;
        }
        // The blocking waitpid reaps the killed child. Because timedOut is set, exitCode stays -1
        // and endedBy stays 0.
        if (now - start > std::chrono::milliseconds(request.timeoutMs)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // For example, an exit with status 4 gives exitCode 4 and endedBy 0, while a child ended by
    // SIGINT gives exitCode -1 and endedBy SIGINT.
    if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (!result.timedOut && WIFSIGNALED(status)) result.endedBy = WTERMSIG(status);
    // These files are read only after the child is reaped, so they are complete.
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    return result;
}

RunResult RunInTerminal(const RunRequest& request, int columns,
                        const std::vector<std::string>& environment) {
    RunResult result;
    winsize size{};
    size.ws_row = 40;
    size.ws_col = static_cast<unsigned short>(columns);
    int master = -1;
    // forkpty makes the terminal's slave side the child's standard streams and controlling
    // terminal; the parent reads the master.
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        if (chdir(request.workDir.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm", 1);
        unsetenv("NO_COLOR");
        SetEnvironment(request.environment);
        // The extra environment comes after the request's, so for a name given in both, this later
        // putenv wins.
        for (const auto& e : environment) putenv(const_cast<char*>(e.c_str()));
        ExecOrExit(request.args);
    }
    if (pid < 0) return result;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Read until the terminal closes (the program and its children are gone).
    while (true) {
        pollfd p{master, POLLIN, 0};
        // The 100 ms poll lets the timeout be checked even while the program writes nothing.
        if (poll(&p, 1, 100) > 0) {
            char buffer[4096];
            const ssize_t n = read(master, buffer, sizeof buffer);
            // read gives 0 or an error once every process holding the terminal has closed it,
            // which ends the output.
            if (n <= 0) break;
            result.out.append(buffer, static_cast<size_t>(n));
        }
        if (Clock::now() - start > std::chrono::milliseconds(request.timeoutMs)) {
            kill(pid, SIGKILL);
            result.timedOut = true;
            break;
        }
    }
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    // endedBy is never set here, so a child ended by a signal shows only exitCode -1.
    if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace e2e
