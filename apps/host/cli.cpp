#include "cli.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "suggest.h"

#ifndef SKALNIX_VERSION
#  define SKALNIX_VERSION "unknown"
#endif

namespace host {
namespace {

bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Seconds as a positive decimal number ("90", "0.5").
bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || v <= 0 || v > 1e7) return false;
    out = v;
    return true;
}

const std::vector<std::string> kCommandNames = {"info", "check", "export", "test", "function",
                                                "op",   "demo",  "help"};
const std::vector<std::string> kOptionNames = {"--help",  "--version",     "--driver",
                                               "--config", "--set",        "--lang",
                                               "--exchange", "--auto",     "--refuse-save",
                                               "--timeout",  "--journal",  "--json",
                                               "--dry-run"};

const char* kTimeoutOption =
    "  --timeout SECONDS  stop the operation after this long (exit status 124)\n";

const char* kJournalOption =
    "  --journal PATH     append the run's line to this journal (- for none; default:\n"
    "                     skalnix-host.journal in the exchange directory)\n";

const char* kJsonOption =
    "  --json FILE        write the run's summary as JSON to FILE (- for standard output;\n"
    "                     the rest of the output then goes to standard error); the layout\n"
    "                     is docs/summary.schema.json, every goods listed by its outcome\n";

// Every command's help ends with the statuses, so that a monitoring script's author finds them
// where they look.
const char* kExitStatuses =
    "\nExit status:\n"
    "  0    success\n"
    "  1    the operation posted error lines\n"
    "  2    usage or configuration error; nothing was run\n"
    "  3    the driver could not be loaded or the operation not run\n"
    "  4    export ended, but not every goods for the scale reached it: goods kept back or\n"
    "       not reported, records written but not sent by DibalCom, or none of the goods\n"
    "       was for this scale (all done without a record, with a warning)\n"
    "  5    test: the scale series has no connection test; nothing was checked\n"
    "  6    check: findings to mend, one a line\n"
    "  124  stopped by --timeout\n"
    "  129  stopped by SIGHUP\n"
    "  130  stopped with Ctrl-C (SIGINT)\n"
    "  143  stopped by SIGTERM (Ctrl-Break on Windows)\n"
    "A first Ctrl-C, SIGTERM or SIGHUP asks the driver to stop: a command DibalCom has not\n"
    "taken is withdrawn and the summary written. A second one ends the program at once.\n";

const char* kCommonOptions =
    "Options:\n"
    "  --driver PATH      the driver library (default: the one next to this program)\n"
    "  --config FILE      INI file with [host] and [driver] settings\n"
    "  --set NAME=VALUE   set a driver parameter (repeatable; wins over the file)\n"
    "  --lang NAME        language: en, pl or a translation file (default: the locale)\n"
    "  --exchange DIR     exchange directory (wins over the file)\n"
    "  --help             this help\n"
    "  --version          the program's version\n";

}  // namespace

std::string VersionText() { return std::string("skalnix-host ") + SKALNIX_VERSION + "\n"; }

std::string CommandWord(Command command) {
    for (const auto& name : kCommandNames)
        if (CommandByName(name) == command) return name;
    return std::string();
}

Command CommandByName(const std::string& name) {
    if (name == "info") return Command::Info;
    if (name == "check") return Command::Check;
    if (name == "export") return Command::Export;
    if (name == "test") return Command::Test;
    if (name == "function") return Command::Function;
    if (name == "op") return Command::Op;
    if (name == "demo") return Command::Demo;
    if (name == "help") return Command::Help;
    return Command::None;
}

std::string UsageText(Command command) {
    switch (command) {
        case Command::Info:
            return std::string(
                       "usage: skalnix-host info [options]\n\n"
                       "Shows the library type, the driver properties, every configuration\n"
                       "parameter with its type, description, default and list texts, and the\n"
                       "additional functions.\n\n") +
                   kCommonOptions + kExitStatuses;
        case Command::Check:
            return std::string(
                       "usage: skalnix-host check --config FILE [options]\n\n"
                       "Checks a configuration without exporting: its values, the exchange and\n"
                       "DibalCom directories and this user's rights in them, DibalCom's program,\n"
                       "the serial device behind a COM port, and kasa.exp: it is read by the\n"
                       "driver in a scratch directory, which tells how many goods lines it has\n"
                       "and how many the driver would keep back or cannot read. Each finding is\n"
                       "one line saying what to do. Nothing is written outside the scratch\n"
                       "directory, which is removed; no journal line is written.\n\n") +
                   kTimeoutOption + kCommonOptions + kExitStatuses;
        case Command::Export:
            return std::string(
                       "usage: skalnix-host export [--auto] [--dry-run] [--refuse-save] [options]\n\n"
                       "Exports the goods of kasa.exp in the exchange directory to the scale\n"
                       "(operation -2; with --auto the automatic export -5), then summarises\n"
                       "wynik.exp. Ctrl-C, SIGTERM or SIGHUP asks the driver to stop.\n\n"
                       "  --auto             run the automatic export: the driver hands DibalCom\n"
                       "                     its command and waits until DibalCom has taken it and\n"
                       "                     reported (up to 300 s, a counter line while it\n"
                       "                     waits; a file or pipe gets one in five seconds);\n"
                       "                     --timeout bounds the whole wait\n"
                       "  --dry-run          prepare the records in a new scratch directory (its\n"
                       "                     name is printed) from a copy of kasa.exp and summarise\n"
                       "                     them, without starting DibalCom or touching wynik.exp\n"
                       "  --refuse-save      answer the request to store the result with a refusal\n") +
                   kTimeoutOption + kJournalOption + kJsonOption + kCommonOptions + kExitStatuses;
        case Command::Test:
            return std::string("usage: skalnix-host test [options]\n\n"
                               "Runs the connection test (operation -1). When the scale series has\n"
                               "none, it says so and ends with status 5.\n\n") +
                   kTimeoutOption + kJournalOption + kJsonOption + kCommonOptions + kExitStatuses;
        case Command::Function:
            return std::string("usage: skalnix-host function N [options]\n\n"
                               "Runs additional function N (operation -8); `info` lists them.\n\n") +
                   kTimeoutOption + kJournalOption + kJsonOption + kCommonOptions + kExitStatuses;
        case Command::Op:
            return std::string("usage: skalnix-host op CODE [--refuse-save] [options]\n\n"
                               "Runs the operation with the given code (for example -3).\n\n") +
                   kTimeoutOption + kJournalOption + kJsonOption + kCommonOptions + kExitStatuses;
        case Command::Demo:
            return std::string(
                       "usage: skalnix-host demo [options]\n\n"
                       "Makes a scratch directory with the sample kasa.exp and the DibalCom\n"
                       "stand-in, exports there through the stand-in on COM1, and leaves the\n"
                       "directory (its name is printed) with dibal.exp and wynik.exp.\n\n") +
                   kTimeoutOption + kCommonOptions + kExitStatuses;
        default:
            return std::string(
                       "usage: skalnix-host COMMAND [options]\n\n"
                       "Runs the scale driver the way the back office does.\n\n"
                       "Commands:\n"
                       "  info          describe the driver and its parameters\n"
                       "  check         check a configuration and kasa.exp without exporting\n"
                       "  export        export goods to the scale\n"
                       "  test          test the connection\n"
                       "  function N    run additional function N\n"
                       "  op CODE       run any operation code\n"
                       "  demo          export the sample goods in a scratch directory\n"
                       "  help COMMAND  help on one command\n\n") +
                   kCommonOptions + kExitStatuses;
    }
}

bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error) {
    out = Options{};
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
                hasValue = true;
            }
        }
        auto needValue = [&](std::string& slot) {
            if (!hasValue) {
                if (i + 1 >= argc) {
                    error = arg + " needs a value";
                    return false;
                }
                value = argv[++i];
            }
            slot = value;
            return true;
        };
        std::string set;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--timeout") {
            std::string seconds;
            if (!needValue(seconds)) return false;
            if (!ParseSeconds(seconds, out.timeoutSeconds)) {
                error = "--timeout expects a positive number of seconds, got '" + seconds + "'";
                return false;
            }
        } else if (arg == "--driver") {
            if (!needValue(out.driverPath)) return false;
        } else if (arg == "--config") {
            if (!needValue(out.configPath)) return false;
        } else if (arg == "--lang") {
            if (!needValue(out.langPath)) return false;
        } else if (arg == "--exchange") {
            if (!needValue(out.exchangeDir)) return false;
        } else if (arg == "--journal") {
            if (!needValue(out.journalPath)) return false;
            if (out.journalPath.empty()) {
                error = "--journal expects a file, or - for none";
                return false;
            }
        } else if (arg == "--set") {
            if (!needValue(set)) return false;
            out.sets.push_back(set);
        } else if (arg == "--json") {
            if (!needValue(out.jsonPath)) return false;
            if (out.jsonPath.empty()) {
                error = "--json expects a file, or - for standard output";
                return false;
            }
        } else if (arg == "--dry-run") {
            out.dryRun = true;
        } else if (arg == "--auto") {
            out.autoExport = true;
        } else if (arg == "--refuse-save") {
            out.refuseSave = true;
        } else if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9')) {
            error = "unknown option " + arg + DidYouMean(arg, kOptionNames);
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (out.version) return true;
    if (positional.empty()) {
        out.command = out.help ? Command::Help : Command::None;
        if (!out.help) error = "no command given";
        return out.help;
    }
    out.command = CommandByName(positional[0]);
    const size_t wanted =
        (out.command == Command::Function || out.command == Command::Op) ? 2 : 1;
    if (out.command == Command::None) {
        error = "unknown command '" + positional[0] + "'" +
                DidYouMean(positional[0], kCommandNames);
        return false;
    }
    if (out.command == Command::Help) {
        if (positional.size() > 2) {
            error = "unexpected argument '" + positional[2] + "'";
            return false;
        }
        if (positional.size() > 1) out.helpTopic = positional[1];
        if (!out.helpTopic.empty() && CommandByName(out.helpTopic) == Command::None) {
            error = "no help on '" + out.helpTopic + "'" +
                    DidYouMean(out.helpTopic, kCommandNames);
            return false;
        }
        return true;
    }
    if (out.help) return true;
    if (positional.size() != wanted) {
        error = positional.size() < wanted ? "missing argument of '" + positional[0] + "'"
                                           : "unexpected argument '" + positional[wanted] + "'";
        return false;
    }
    if (wanted == 2 && !ParseInt(positional[1], out.number)) {
        error = "'" + positional[1] + "' is not a whole number";
        return false;
    }
    if (out.autoExport && out.command != Command::Export) {
        error = "--auto belongs to export";
        return false;
    }
    if (out.dryRun && out.command != Command::Export) {
        error = "--dry-run belongs to export";
        return false;
    }
    const bool runsAnOperation = out.command == Command::Export || out.command == Command::Test ||
                                 out.command == Command::Function || out.command == Command::Op;
    if (!out.jsonPath.empty() && !runsAnOperation) {
        error = "--json belongs to export, test, function and op";
        return false;
    }
    if (out.timeoutSeconds > 0 && out.command == Command::Info) {
        error = "--timeout belongs to the commands that run an operation";
        return false;
    }
    if (!out.journalPath.empty() && !runsAnOperation) {
        error = "--journal belongs to export, test, function and op";
        return false;
    }
    return true;
}

}  // namespace host
