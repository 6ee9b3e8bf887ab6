// Runs a program as a child process for the whole-process tests of skalnix-host.
#pragma once

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;    // the exit status, -1 when ended by a signal
    int endedBy = 0;      // the signal that ended it, 0 when it exited
    bool timedOut = false;
    std::string out, err; // what it wrote to standard output and standard error
};

struct RunRequest {
    std::vector<std::string> args;  // args[0] is the program path
    std::string workDir;
    int timeoutMs = 30000;
    // When set: polled while the program runs; once it answers true, `interruptSignal` is sent
    // after `interruptDelayMs`, and `secondSignal` right after it when not 0 (a signal of
    // another kind, which the system does not merge with the first while that is pending).
    std::function<bool()> interruptWhen;
    int interruptDelayMs = 0;
    int interruptSignal = SIGINT;
    int secondSignal = 0;
    // Extra environment ("NAME=value"). The locale variables are cleared first, so a run's
    // language is the one a test asks for, not the machine's.
    std::vector<std::string> environment;
};

RunResult Run(const RunRequest& request);

// The whole of a file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Runs the program in a pseudo-terminal of `columns` columns with TERM=xterm and the extra
// `environment` ("NAME=value"); `out` holds everything the terminal received.
RunResult RunInTerminal(const RunRequest& request, int columns,
                        const std::vector<std::string>& environment = {});

}  // namespace e2e
