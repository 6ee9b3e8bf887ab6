// skalnix-host: runs the scale driver the way the back office does.
#include <cstdio>

#include "cli.h"
#include "commands.h"
#include "demo.h"
#include "host_texts.h"
#include "hostos.h"
#include "targodll.h"

int main(int argc, char** argv) {
    using namespace host;
    PrepareConsole();
    Options options;
    std::string error;
    const bool parsed = ParseCommandLine(argc, argv, options, error);
    // Even a mistyped command line is answered in the run's language.
    ChooseHostTexts(options);
    if (!parsed) {
        // Told again in the chosen language: the line was read before it was known.
        ParseCommandLine(argc, argv, options, error);
        const bool known = options.command != Command::None && options.command != Command::Help;
        std::fprintf(stderr, "skalnix-host: %s\n", error.c_str());
        std::fprintf(stderr, Text("UsageHint"),
                     known ? (CommandWord(options.command) + " ").c_str() : "");
        return kExitUsage;
    }
    if (options.version) {
        std::fputs(VersionText().c_str(), stdout);
        return kExitOk;
    }
    if (options.command == Command::Help || options.help) {
        const Command topic = options.command == Command::Help
                                  ? CommandByName(options.helpTopic)
                                  : options.command;
        std::fputs(UsageText(topic).c_str(), stdout);
        return kExitOk;
    }
    switch (options.command) {
        case Command::Info: return RunInfo(options);
        case Command::Check: return RunCheck(options);
        case Command::Export: return RunOperation(options, options.autoExport ? TARGO_OP_AUTO_EXPORT : TARGO_OP_EXPORT, 0);
        case Command::Test: return RunOperation(options, TARGO_OP_CONNECTION_TEST, 0);
        case Command::Function: return RunOperation(options, TARGO_OP_ADDITIONAL_FUNCTION, options.number);
        case Command::Op: return RunOperation(options, options.number, 0);
        case Command::Demo: return RunDemo(options);
        default: return kExitUsage;
    }
}
