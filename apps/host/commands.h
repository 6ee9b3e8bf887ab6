// The subcommands of skalnix-host; each returns the program's exit status.
#pragma once

#include "cli.h"

namespace host {

enum ExitStatus {
    kExitOk = 0,
    kExitErrorLines = 1,   // the operation posted error lines
    kExitUsage = 2,        // usage or configuration error
    kExitNoDriver = 3,     // the driver could not be loaded or the operation not run
    kExitIncomplete = 4,   // the export ended, but not every goods for the scale reached it
    kExitNoConnectionTest = 5,  // test: the scale series has no connection test
    kExitFindings = 6,     // check: the configuration or the goods need mending
    kExitTimedOut = 124,   // stopped because --timeout passed
    kExitHungUp = 129,     // stopped by SIGHUP
    kExitInterrupted = 130,// stopped with Ctrl-C
    kExitTerminated = 143  // stopped by SIGTERM (Ctrl-Break on Windows)
};

int RunInfo(const Options& options);
// Checks a configuration and the goods of its kasa.exp without exporting.
int RunCheck(const Options& options);
// Makes the host's texts speak the language --lang or the locale chooses (the INI file's
// choice follows once it is read); the built-in Polish when that cannot be loaded.
void ChooseHostTexts(const Options& options);
// Runs one operation code with flags (export, test, function, op).
int RunOperation(const Options& options, int code, int flags);

}  // namespace host
