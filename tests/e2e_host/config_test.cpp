// Configuration, command line and the bounds of the callbacks' answers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "callbacks.h"
#include "cli.h"
#include "config.h"
#include "parameters.h"
#include "hostos.h"
#include "ini.h"
#include "deadline.h"
#include "session.h"
#include "suggest.h"
#include "window.h"
#include "unique_temp_file.h"

namespace host {
namespace {

// Seven definitions cover the kinds of value the resolver handles: choices with list texts, a
// directory, a number and a free text. DibalPort carries both its own and translated list texts,
// so it can be named in either.
std::vector<ParameterDef> SmallCatalogue() {
    std::vector<ParameterDef> c(7);
    c[0].name = "DibalPort";
    c[0].type = 7;
    c[0].defaultValue = "0";
    c[0].listTexts = {"PLIK", "COM1", "COM2"};
    c[0].translatedListTexts = {"FILE", "COM1", "COM2"};
    c[1].name = "DibalKatalogDrv";
    c[1].type = 6;
    c[1].defaultValue = "C:\\Program Files\\Dibalcom";
    c[2].name = "DibalDataBits";
    c[2].type = 7;
    c[2].defaultValue = "1";
    // These list texts are held as single-byte driver text, while the configured value is written
    // in UTF-8 and must still match them.
    c[2].listTexts = {"7 bit\xF3w", "8 bit\xF3w"};
    c[3].name = "DibalBaudRate";
    c[3].type = 7;
    c[3].defaultValue = "0";
    c[3].listTexts = {"300", "600", "1200"};
    c[4].name = "Pojemnosc";
    c[4].type = 4;
    c[4].defaultValue = "20479";
    c[5].name = "DibalSeria";
    c[5].type = 7;
    c[5].defaultValue = "A";
    c[5].listTexts = {"A", "K", "M", "L"};
    // DibalPodgrupaPLU has no default value; the length, encoding and control-character refusals
    // are tried on it.
    c[6].name = "DibalPodgrupaPLU";
    c[6].type = 1;
    return c;
}

// Each pair becomes a value from the command line with the origin "--set", which error messages
// quote as the value's source.
std::vector<ConfiguredValue> Set(std::vector<std::pair<std::string, std::string>> pairs) {
    std::vector<ConfiguredValue> out;
    for (auto& [name, value] : pairs) out.push_back({name, value, "--set"});
    return out;
}

TEST(HostConfig, ResolvesDefaultsChoicesAndDirectories) {
    std::map<std::string, ParameterValue> out;
    std::string error;
    // Names match without regard to case ("dibalport"), and choice texts are trimmed and
    // case-insensitive, so " com2 " becomes position 2. The value's origin is kept with it. "1200"
    // for the baud rate is a list text and resolves to its position, 2.
    ASSERT_TRUE(ResolveParameters(SmallCatalogue(),
                                  {{"dibalport", " com2 ", "a.ini:3"},
                                   {"DibalDataBits", "7 bitów", "a.ini:4"},
                                   {"DibalBaudRate", "1200", "--set"}},
                                  out, error))
        << error;
    EXPECT_EQ(out["DibalPort"].value, "2");
    EXPECT_EQ(out["DibalPort"].origin, "a.ini:3");
    EXPECT_EQ(out["DibalDataBits"].value, "0");  // UTF-8 list text matched
    EXPECT_EQ(out["DibalBaudRate"].value, "2");  // a number that is a text
    EXPECT_EQ(out["Pojemnosc"].value, "20479");
    EXPECT_EQ(out["Pojemnosc"].origin, "domyślne sterownika");
    // A Windows drive path is no directory name here: the host offers one of this system.
    EXPECT_EQ(out["DibalKatalogDrv"].value, "/opt/dibalcom/");
    EXPECT_EQ(out["DibalKatalogDrv"].origin, "domyślne programu");

    // out and error are reused. The relative "rel" becomes an absolute directory ending in the
    // separator, " 12 " is trimmed to a number, and "h2" is upper-cased although H2 is not among
    // the catalogue's list texts.
    ASSERT_TRUE(ResolveParameters(
        SmallCatalogue(),
        Set({{"DibalBaudRate", "2"}, {"DibalKatalogDrv", "rel"}, {"Pojemnosc", " 12 "},
             {"DibalSeria", "h2"}}),
        out, error))
        << error;
    EXPECT_EQ(out["DibalBaudRate"].value, "2");  // a position stays a position
    EXPECT_EQ(out["Pojemnosc"].value, "12");
    EXPECT_EQ(out["DibalSeria"].value, "H2");  // a series letter the driver reads as written
    const std::string dir = out["DibalKatalogDrv"].value;
    EXPECT_TRUE(std::filesystem::path(dir).is_absolute()) << dir;
    EXPECT_EQ(dir.back(), PathSeparator());
    // "File" matches the translated text "FILE" regardless of case.
    ASSERT_TRUE(ResolveParameters(SmallCatalogue(), Set({{"DibalPort", "File"}}), out, error));
    EXPECT_EQ(out["DibalPort"].value, "0");  // named in the chosen language
}

// A Polish run (no chosen translation) still takes the English name of a choice, and the other
// way round: one INI file means the same in every language.
TEST(HostConfig, ChoiceIsNamedInAnyShippedLanguageOrByPosition) {
    // With no translated texts, the shipped languages alone supply the other names of each choice.
    std::vector<ParameterDef> polishRun = SmallCatalogue();
    polishRun[0].translatedListTexts.clear();
    // A shipped list of another length than the catalogue's is not used at all: even "DATEI",
    // which would be position 0, is refused.
    polishRun[0].shippedListTexts = {{"FILE", "COM1", "COM2"}, {"DATEI", "X"}};  // the 2nd is cut
    const struct {
        std::string value, position;
    } cases[] = {
        {"PLIK", "0"}, {"file", "0"}, {" COM2 ", "2"}, {"1", "1"}, {"DATEI", ""}, {"X", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::map<std::string, ParameterValue> out;
        std::string error;
        // An empty position marks a case that must be refused.
        EXPECT_EQ(ResolveParameters(polishRun, Set({{"DibalPort", c.value}}), out, error),
                  !c.position.empty())
            << error;
        if (!c.position.empty()) {
            EXPECT_EQ(out["DibalPort"].value, c.position);
        }
    }
}

// For each refused value, the parts its error must contain: the source ("x.ini:7: " or "--set: "),
// the name and the value. For choices it also lists the accepted texts with their positions, such
// as "FILE (0)". A 300-byte text exceeds the 299 allowed. Control bytes 0, 9, 10, 13 and 127 are
// named by code. An unknown name gets the closest known one when there is a near match.
TEST(HostConfig, RefusesValuesTheParameterCannotTakeNamingItsSourceAndChoices) {
    const struct {
        ConfiguredValue value;
        std::vector<std::string> inMessage;
    } cases[] = {
        {{"DibalPort", "42", "--set"}, {"--set: ", "DibalPort", "42", "FILE (0)", "COM2 (2)"}},
        {{"DibalPort", "COM9", "x.ini:7"}, {"x.ini:7: ", "DibalPort", "COM9"}},
        {{"DibalPort", "-1", "--set"}, {"DibalPort", "-1"}},
        {{"DibalBaudRate", "115200", "--set"}, {"DibalBaudRate", "115200", "1200 (2)"}},
        {{"Pojemnosc", "abc", "x.ini:2"}, {"x.ini:2: ", "Pojemnosc", "abc", "liczbą całkowitą"}},
        {{"Pojemnosc", "99999999999", "--set"}, {"Pojemnosc", "liczbą całkowitą"}},
        {{"Pojemnosc", "", "--set"}, {"Pojemnosc", "liczbą całkowitą"}},
        {{"DibalSeria", "X", "--set"}, {"DibalSeria", "H2"}},
        {{"DibalPodgrupaPLU", std::string(300, '1'), "--set"}, {"DibalPodgrupaPLU", "bajtów: 300", "najwyżej 299"}},
        {{"DibalPodgrupaPLU", "€→", "--set"}, {"DibalPodgrupaPLU", "Windows-1250"}},
        // A line end would split the driver's record lines, a zero byte cut the value.
        {{"DibalPodgrupaPLU", "0\r\n", "x.ini:4"},
         {"x.ini:4: ", "DibalPodgrupaPLU", "znak sterujący (kod 13)"}},
        {{"DibalPodgrupaPLU", std::string("1\0" "2", 3), "x.ini:5"},
         {"x.ini:5: ", "DibalPodgrupaPLU", "znak sterujący (kod 0)"}},
        {{"DibalPodgrupaPLU", "\t1", "--set"}, {"DibalPodgrupaPLU", "(kod 9)"}},
        {{"DibalPodgrupaPLU", "1\x7f", "--set"}, {"DibalPodgrupaPLU", "(kod 127)"}},
        {{"DibalKatalogDrv", "dibal\ncom", "--set"}, {"DibalKatalogDrv", "(kod 10)"}},
        {{"DibalPortt", "1", "y.ini:9"}, {"y.ini:9: ", "DibalPortt", "czy chodziło o 'DibalPort'"}},
        {{"Nothing", "1", "--set"}, {"Nothing"}},
    };
    for (const auto& c : cases) {
        // The value is cut to 20 characters in the trace, so the 300-byte case does not flood the
        // output.
        SCOPED_TRACE(c.value.name + "=" + c.value.value.substr(0, 20));
        std::map<std::string, ParameterValue> out;
        std::string error;
        // Each case is resolved alone, so one refusal cannot hide or cause another.
        EXPECT_FALSE(ResolveParameters(SmallCatalogue(), {c.value}, out, error));
        for (const auto& part : c.inMessage)
            EXPECT_NE(error.find(part), std::string::npos) << error << " lacks " << part;
    }
}

#ifndef _WIN32
// Paths are resolved by the system: "link/.." is the parent of the link's target, the directory
// every program opening the path reaches. A directory whose resolved path holds characters
// Windows-1250 lacks is refused, though the value itself is plain ASCII.
TEST(HostConfig, DirectoriesAreResolvedByTheSystem) {
    namespace fs = std::filesystem;
    const fs::path base = UniqueTempFile("host_paths", "");
    fs::create_directories(base / "a" / "b");
    fs::create_directories(base / "\xD1\x91\xD0\xB6");  // "ёж"
    fs::create_symlink(base / "a" / "b", base / "lnk");
    fs::create_symlink(base / "\xD1\x91\xD0\xB6", base / "cyr");
    // The expectations are built from the canonical base because DirectoryPath returns resolved
    // paths, and base itself may lie under a link.
    const std::string real = fs::canonical(base).string();

    // lnk points at a/b, so its ".." is a, not base.
    EXPECT_EQ(DirectoryPath((base / "lnk" / "..").string()), real + "/a/");
    // The missing "new" followed by ".." cancels out after lnk is resolved, leaving a/b.
    EXPECT_EQ(DirectoryPath((base / "lnk" / "new" / "..").string()), real + "/a/b/");
    // A directory that does not exist yet is still accepted, made absolute and given a trailing
    // separator.
    EXPECT_EQ(DirectoryPath((base / "missing" / "x").string()), real + "/missing/x/");

    std::map<std::string, ParameterValue> out;
    std::string error;
    // The value is plain ASCII, but it resolves through cyr to a name Windows-1250 cannot hold, so
    // the directory is refused.
    EXPECT_FALSE(ResolveParameters(SmallCatalogue(),
                                   Set({{"DibalKatalogDrv", (base / "cyr" / "dibalcom").string()}}),
                                   out, error));
    EXPECT_NE(error.find("DibalKatalogDrv"), std::string::npos) << error;
    EXPECT_NE(error.find("Windows-1250"), std::string::npos) << error;
    fs::remove_all(base);
}
#endif

TEST(HostConfig, LoadsFileAndCommandLineOverrides) {
    const auto path = UniqueTempFile("host_config", ".ini");
    // In [host], templates is split at commas and template adds one more. Each [driver] line
    // becomes a configured value whose origin is the file and its line.
    std::ofstream(path) << "[host]\nexchange = ex\ntemplates = 21GGSSSSWWWWC, 22SSSSSWWWWWC\n"
                           "template = 23SSSSSWWWWWC\n[driver]\nDibalSeria = L\n";
    HostSettings s;
    std::string error;
    ASSERT_TRUE(LoadSettings(path.string(), {"DibalSeria=M", "DibalAdres = 04"}, "", "en.ini", s,
                             error))
        << error;
    // Relative paths in the file are the file's directory's; those of the command line stay.
    EXPECT_EQ(s.exchangeDir,
              (std::filesystem::path(DirectoryPath(path.parent_path().string())) / "ex").string());
    EXPECT_EQ(s.templates,
              (std::vector<std::string>{"21GGSSSSWWWWC", "22SSSSSWWWWWC", "23SSSSSWWWWWC"}));
    EXPECT_EQ(s.langPath, "en.ini");
    ASSERT_EQ(s.values.size(), 3u);
    // DibalSeria is the file's sixth line ([host], exchange, templates, template, [driver],
    // DibalSeria), hence ":6". File values carry the file's directory for relative paths, and they
    // come before the command line's values.
    EXPECT_EQ(s.values[0], (ConfiguredValue{"DibalSeria", "L", path.string() + ":6",
                                            DirectoryPath(path.parent_path().string())}));
    EXPECT_EQ(s.values[1], (ConfiguredValue{"DibalSeria", "M", "--set"}));
    // The name of a --set pair is trimmed, but the value keeps the blank after '=', unlike the
    // trimmed "L" read from the file.
    EXPECT_EQ(s.values[2], (ConfiguredValue{"DibalAdres", " 04", "--set"}));

    // Refused in turn: an unknown [host] key, an unknown section, a --set without '=' and one with
    // an empty name.
    const struct {
        const char* file;
        std::vector<std::string> sets;
    } bad[] = {
        {"[host]\nunknown = 1\n", {}},
        {"[other]\nx = 1\n", {}},
        {"", {"NoEquals"}},
        {"", {"=value"}},
    };
    for (const auto& b : bad) {
        std::ofstream(path) << b.file;
        EXPECT_FALSE(LoadSettings(path.string(), b.sets, "", "", s, error)) << b.file;
    }
    EXPECT_FALSE(LoadSettings("/nonexistent/config.ini", {}, "", "", s, error));
    // A directory is no configuration, not an empty one.
    EXPECT_FALSE(LoadSettings(path.parent_path().string(), {}, "", "", s, error));
    EXPECT_NE(error.find("to katalog"), std::string::npos) << error;
    // Nor is what cannot be read whole: a device without end, or a file past the bound.
#ifndef _WIN32
    EXPECT_FALSE(LoadSettings("/dev/zero", {}, "", "", s, error));
    EXPECT_NE(error.find("nie jest zwykłym plikiem"), std::string::npos) << error;
#endif
    {
        // The header plus kMaxIniFileBytes of ';' passes the bound by the header's length. The
        // braces close the stream so all bytes are on disk before the load.
        std::ofstream big(path, std::ios::binary);
        big << "[driver]\nDibalSeria = L\n";
        big << std::string(kMaxIniFileBytes, ';');
    }
    EXPECT_FALSE(LoadSettings(path.string(), {}, "", "", s, error));
    EXPECT_NE(error.find("więcej bajtów niż " + std::to_string(kMaxIniFileBytes)), std::string::npos)
        << error;
}

// Each case gives the arguments after the program name and the command and number expected on
// success, or part of the error on refusal. "-3" after op is read as a number, not an option.
// --version alone is accepted with no command. Options apply to certain commands only: --timeout
// and --dry-run to export, and --json to export and op.
TEST(HostCli, ParsesCommandsAndRejectsBadUseWithASuggestion) {
    const struct {
        std::vector<const char*> args;
        bool ok;
        Command command;
        int number;
        const char* errorHas;  // part of the error when refused
    } cases[] = {
        {{"info"}, true, Command::Info, 0, ""},
        {{"export", "--auto", "--set", "A=1", "--config=x.ini"}, true, Command::Export, 0, ""},
        {{"op", "-3"}, true, Command::Op, -3, ""},
        {{"--driver", "d.so", "function", "0"}, true, Command::Function, 0, ""},
        {{"test", "--help"}, true, Command::Test, 0, ""},
        {{"export", "--timeout", "0.5"}, true, Command::Export, 0, ""},
        {{"help", "export"}, true, Command::Help, 0, ""},
        {{"--version"}, true, Command::None, 0, ""},
        {{"function"}, false, Command::Function, 0, "brak argumentu"},
        {{"function", "x"}, false, Command::Function, 0, "liczbą całkowitą"},
        {{"op", "99999999999"}, false, Command::Op, 0, "liczbą całkowitą"},
        {{"test", "--auto"}, false, Command::Test, 0, "--auto"},
        {{"info", "extra"}, false, Command::Info, 0, "nieoczekiwany argument 'extra'"},
        {{"frobnicate"}, false, Command::None, 0, "nieznane polecenie 'frobnicate'"},
        {{"exprot"}, false, Command::None, 0, "czy chodziło o 'export'?"},
        {{"info", "--bogus"}, false, Command::None, 0, "nieznana opcja --bogus"},
        {{"export", "--confg", "x.ini"}, false, Command::None, 0, "czy chodziło o '--config'?"},
        {{"export", "--set"}, false, Command::None, 0, "wymaga wartości"},
        {{"help", "nope"}, false, Command::Help, 0, "brak pomocy dla 'nope'"},
        {{"help", "tset"}, false, Command::Help, 0, "czy chodziło o 'test'?"},
        {{"export", "--timeout", "0"}, false, Command::None, 0, "dodatniej liczby sekund"},
        {{"export", "--timeout", "soon"}, false, Command::None, 0, "'soon'"},
        {{"info", "--timeout", "5"}, false, Command::Info, 0, "--timeout"},
        {{}, false, Command::None, 0, "nie podano polecenia"},
        {{"check", "--config", "x.ini"}, true, Command::Check, 0, ""},
        {{"export", "--dry-run", "--json", "-"}, true, Command::Export, 0, ""},
        {{"op", "-3", "--json", "out.json"}, true, Command::Op, -3, ""},
        {{"test", "--dry-run"}, false, Command::Test, 0, "--dry-run dotyczy tylko polecenia export"},
        {{"check", "--json", "x.json"}, false, Command::Check, 0, "--json dotyczy"},
        {{"info", "--json", "-"}, false, Command::Info, 0, "--json dotyczy"},
        {{"export", "--json="}, false, Command::None, 0, "--json oczekuje pliku"},
        {{"check", "--journal", "j"}, false, Command::Check, 0, "--journal dotyczy"},
    };
    for (const auto& c : cases) {
        // The program name goes first, as in main's argv, so ParseCommandLine sees the arguments
        // at index 1 onward.
        std::vector<const char*> argv{"skalnix-host"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Options o;
        std::string error;
        const bool ok = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error);
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        EXPECT_EQ(ok, c.ok) << line << " " << error;
        // The expected command is compared only on success; for refused cases only the error text
        // is checked.
        if (ok) {
            EXPECT_EQ(o.command, c.command) << line;
            EXPECT_EQ(o.number, c.number) << line;
        } else {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << line << ": " << error;
        }
    }
    // A close slip gets a suggestion; a word unlike any command gets none.
    EXPECT_EQ(ClosestMatch("DIBALPORT", {"DibalPort", "DibalAdres"}), "DibalPort");
    EXPECT_EQ(ClosestMatch("DibalBuadRate", {"DibalPort", "DibalBaudRate"}), "DibalBaudRate");
    EXPECT_EQ(ClosestMatch("frobnicate", {"info", "export", "test"}), "");
    EXPECT_EQ(ClosestMatch("x", {"op"}), "");
}

TEST(HostCallbacks, BreakQueryAnswersStopOnceTheTimeLimitHasPassedAndNotesTheStage) {
    std::chrono::steady_clock::time_point now{};
    // The deadline reads time from the lambda, so the test moves now by hand instead of waiting 30
    // seconds.
    const Deadline deadline(30, [&] { return now; });
    SessionData data;
    data.deadline = &deadline;
    // The window writes to a temporary file, keeping its output off the terminal.
    std::FILE* sink = std::tmpfile();
    OperationWindow window(sink, false, false, 40, 80);
    DriverApi api;
    // The registration creates no library, so only the session's callbacks are exercised.
    api.RejestrujBiblioteke = [](int, int, int, HTARGOWND) -> HTARGODLLLIB { return nullptr; };
    Session session(api, data, &window);
    // The stage is added before time moves. The \x01 in it is expected back as a space in
    // waitingFor.
    window.Add(TARGO_MSG_INFO, " -DibalCom przesy\xB3" "a dane:\x01" "40 %");

    now += std::chrono::seconds(29);
    EXPECT_EQ(OnBreakQuery(kHostContext, 1), 0);
    EXPECT_FALSE(session.Log().timedOut);
    now += std::chrono::seconds(1);
    // At exactly 30 seconds the limit counts as passed: the answer becomes 1 and the timeout is
    // recorded.
    EXPECT_EQ(OnBreakQuery(kHostContext, 1), 1);
    EXPECT_TRUE(session.Log().timedOut);
    EXPECT_EQ(session.Log().waitingFor, " -DibalCom przesyła dane: 40 %");
    std::fclose(sink);
}

TEST(HostCallbacks, AnswersStayInsideTheDriverBuffers) {
    SessionData data;
    // The 400-character value is longer than the driver buffer, and the 300-character exchange
    // directory is longer than the directory buffer.
    data.parameters["DibalSeria"] = std::string(400, 'x');
    data.templates = {"21GGSSSSWWWWC"};
    data.exchangeDir = std::string(300, 'd');
    DriverApi api;  // a registration that creates no library: only the callbacks are tried
    api.RejestrujBiblioteke = [](int, int, int, HTARGOWND) -> HTARGODLLLIB { return nullptr; };
    Session session(api, data, nullptr);

    char value[TARGODLL_BUFSIZE + 8];
    std::memset(value, 'Z', sizeof value);
    // The name matches without regard to case. The answer is cut to 300 characters, and the 'Z'
    // sentinel shows that nothing is written at TARGODLL_BUFSIZE or past it.
    OnParameterValue(kHostContext, 1, "dibalseria", value);
    EXPECT_EQ(std::strlen(value), 300u);
    EXPECT_EQ(value[TARGODLL_BUFSIZE], 'Z');
    // An unknown parameter gets an empty string, not the previous contents of the buffer.
    OnParameterValue(kHostContext, 1, "Unknown", value);
    EXPECT_STREQ(value, "");

    char item[TARGODLL_BUFSIZE];
    // The answer is 1 while an item exists, and 0 past the end or for a negative index.
    EXPECT_EQ(OnListItem(kHostContext, 1, 0, item), 1);
    EXPECT_STREQ(item, "21GGSSSSWWWWC");
    EXPECT_EQ(OnListItem(kHostContext, 1, 1, item), 0);
    EXPECT_EQ(OnListItem(kHostContext, 1, -1, item), 0);

    char t1[TARGODLL_BUFSIZE], t2[TARGODLL_BUFSIZE], dir[TARGODLL_DIRSIZE + 8];
    std::memset(dir, 'Z', sizeof dir);
    int v1 = -1, v2 = 0;
    // The 300-character exchange directory comes back cut to 260 characters, and the byte at
    // TARGODLL_DIRSIZE keeps its sentinel.
    OnOperationInfo(kHostContext, 1, &v1, &v2, t1, t2, dir);
    EXPECT_EQ(std::strlen(dir), 260u);
    EXPECT_EQ(dir[TARGODLL_DIRSIZE], 'Z');
}

}  // namespace
}  // namespace host
