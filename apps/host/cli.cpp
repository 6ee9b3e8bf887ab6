/*
 * Parses skalnix-host's command line into Options. An option starting with "--" may carry its
 * value after '=' or in the next argument, and any other word is positional, the first naming the
 * command. After the scan, the command's argument count and the options that belong only to some
 * commands are checked, each failure giving a translated message, with a DidYouMean suggestion for
 * unknown words. Also builds the usage texts and the version line, and maps between command words
 * and Command values.
 */
#include "cli.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "host_texts.h"
#include "suggest.h"

#ifndef SKALNIX_VERSION
// Builds that do not define the version still compile and show "unknown".
#  define SKALNIX_VERSION "unknown"
#endif

namespace host {
namespace {

bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // *end must be the terminator, so "12x" is refused; the range check matters where long is
    // wider than int, e.g. "3000000000" fits a 64-bit long but not an int.
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Seconds as a positive decimal number ("90", "0.5").
bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Rejects trailing text, inf and nan, zero and negatives, and keeps the value under a bound of
    // 1e7 seconds.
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

}  // namespace

std::string VersionText() { return std::string("skalnix-host ") + SKALNIX_VERSION + "\n"; }

// Finds the word by running each known name back through CommandByName, so the two mappings cannot
// disagree; Command::None matches no name and gets an empty string.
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
    // Every command's help ends with the statuses, so that a monitoring script's author finds
    // them where they look.
    const std::string common = std::string(Text("HelpOptions")) + Text("HelpExitStatuses");
    const std::string running =
        std::string(Text("HelpTimeout")) + Text("HelpJournal") + Text("HelpJson") + common;
    switch (command) {
        case Command::Info: return Text("HelpInfo") + common;
        // Check and Demo take --timeout from the running options, but not --journal or --json.
        case Command::Check: return Text("HelpCheck") + (Text("HelpTimeout") + common);
        case Command::Export: return Text("HelpExport") + running;
        case Command::Test: return Text("HelpTest") + running;
        case Command::Function: return Text("HelpFunction") + running;
        case Command::Op: return Text("HelpOp") + running;
        case Command::Demo: return Text("HelpDemo") + (Text("HelpTimeout") + common);
        default: return Text("HelpMain") + common;
    }
}

bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error) {
    out = Options{};
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        // Only a "--" option is split, at its first '=', so "--set=a=b" gives the value "a=b",
        // while a positional word keeps its '='.
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
                hasValue = true;
            }
        }
        // Takes the inline value if one was split off, else consumes the next argument and
        // advances i so the loop skips it; fails when nothing follows.
        auto needValue = [&](std::string& slot) {
            if (!hasValue) {
                if (i + 1 >= argc) {
                    error = Formatted(Text("NeedsValue"), arg.c_str());
                    return false;
                }
                value = argv[++i];
            }
            slot = value;
            return true;
        };
        // A file name option: its value may not be empty.
        auto needPath = [&](std::string& slot, const std::string& emptyError) {
            if (!needValue(slot)) return false;
            if (slot.empty()) {
                error = emptyError;
                return false;
            }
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
                error = Formatted(Text("BadTimeout"), seconds.c_str());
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
            if (!needPath(out.journalPath, Text("BadJournal"))) return false;
        } else if (arg == "--set") {
            // Each --set is appended, so repeated ones accumulate in command-line order.
            if (!needValue(set)) return false;
            out.sets.push_back(set);
        } else if (arg == "--json") {
            if (!needPath(out.jsonPath, Text("BadJson"))) return false;
        } else if (arg == "--dry-run") {
            out.dryRun = true;
        } else if (arg == "--auto") {
            out.autoExport = true;
        } else if (arg == "--refuse-save") {
            out.refuseSave = true;
        } else if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9')) {
            error = Formatted(Text("UnknownOption"), arg.c_str(),
                              DidYouMean(arg, kOptionNames).c_str());
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    // --version needs no command, so it is accepted before any command check.
    if (out.version) return true;
    if (positional.empty()) {
        // A bare --help asks for the main usage; with neither help nor a command, the parse fails.
        out.command = out.help ? Command::Help : Command::None;
        if (!out.help) error = Text("NoCommand");
        return out.help;
    }
    out.command = CommandByName(positional[0]);
    // function and op need their number as a second positional word; every other command takes
    // only its name.
    const size_t wanted =
        (out.command == Command::Function || out.command == Command::Op) ? 2 : 1;
    if (out.command == Command::None) {
        error = Formatted(Text("UnknownCommand"), positional[0].c_str(),
                          DidYouMean(positional[0], kCommandNames).c_str());
        return false;
    }
    if (out.command == Command::Help) {
        // help takes at most one topic, and that topic must name a command.
        if (positional.size() > 2) {
            error = Formatted(Text("UnexpectedArgument"), positional[2].c_str());
            return false;
        }
        if (positional.size() > 1) out.helpTopic = positional[1];
        if (!out.helpTopic.empty() && CommandByName(out.helpTopic) == Command::None) {
            error = Formatted(Text("NoHelpOn"), out.helpTopic.c_str(),
                              DidYouMean(out.helpTopic, kCommandNames).c_str());
            return false;
        }
        return true;
    }
    // A command's --help skips the argument checks, so "export --help extra" still shows help
    // rather than an error.
    if (out.help) return true;
    if (positional.size() != wanted) {
        // Too few arguments names the command; too many names the first surplus word, e.g. "test
        // a" reports "a".
        error = positional.size() < wanted
                    ? Formatted(Text("MissingArgument"), positional[0].c_str())
                    : Formatted(Text("UnexpectedArgument"), positional[wanted].c_str());
        return false;
    }
    // ParseInt refuses fractions, trailing text and values outside int.
    if (wanted == 2 && !ParseInt(positional[1], out.number)) {
        error = Formatted(Text("NotWholeNumber"), positional[1].c_str());
        return false;
    }
    // The remaining checks refuse options given to a command that does not use them.
    if (out.autoExport && out.command != Command::Export) {
        error = Text("AutoBelongs");
        return false;
    }
    if (out.dryRun && out.command != Command::Export) {
        error = Text("DryRunBelongs");
        return false;
    }
    const bool runsAnOperation = out.command == Command::Export || out.command == Command::Test ||
                                 out.command == Command::Function || out.command == Command::Op;
    if (!out.jsonPath.empty() && !runsAnOperation) {
        error = Text("JsonBelongs");
        return false;
    }
    // timeoutSeconds stays 0 unless --timeout was given, because ParseSeconds accepts only
    // positive values.
    if (out.timeoutSeconds > 0 && out.command == Command::Info) {
        error = Text("TimeoutBelongs");
        return false;
    }
    if (!out.journalPath.empty() && !runsAnOperation) {
        error = Text("JournalBelongs");
        return false;
    }
    return true;
}

}  // namespace host
