// skalnix-host run as a process against the built driver and the DibalCom stand-in, each test
// in a fresh directory holding exchange/kasa.exp and dibalcom/dibalcom.exe.
#include <gtest/gtest.h>

#include <chrono>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "host_fixture.h"

using namespace e2e_host;

namespace {

TEST_F(HostProcess, InfoListsEveryParameterAndTheAdditionalFunction) {
    const auto r = Host({"info"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* name :
         {"DibalPodgrupaPLU", "DibalSeria", "DibalAdres", "DibalGrupa", "DibalPort",
          "DibalBaudRate", "DibalDataBits", "DibalMuxChannel", "DibalIPAddress", "Pojemnosc",
          "PoziomCen", "DibalPluExact", "DibalPluSendGroup", "DibalAddTextsFrom",
          "DibalSendAddData", "DibalSendExpDate", "DibalExitApp", "DibalUserConfigTxt",
          "DibalKatalogDrv", "DibalKodyKD", "DibalKodPocz", "DibalKodKonc", "DibalPlZnaki"})
        EXPECT_TRUE(Contains(r.out, std::string("  ") + name + " ")) << name;
    EXPECT_TRUE(Contains(r.out, "Typ biblioteki: 2 (sterownik wagi"));
    EXPECT_TRUE(Contains(r.out, "  105 flaga:  1 (ustawiona)\n"));
    EXPECT_TRUE(Contains(r.out, "  DibalPort            wybór (typ 7), domyślnie 0 = PLIK\n"));
    EXPECT_FALSE(Contains(r.out, "obowiązuje:"));  // only with a configuration
    EXPECT_TRUE(Contains(r.out, "Długie z prefixem 21 (np.210123"));
    EXPECT_TRUE(Contains(r.out, "Funkcje dodatkowe:\n  0: Zapisz konfigurację DibalCom\n"));
}

TEST_F(HostProcess, DemoExportsWriteTheExpectedFiles) {
    const std::string expectedResult =
        "PLU;1;101;2101001000000;DOD\r\nPLU;2;102;2101002000000;AKT\r\n"
        "PLU;3;103;2200003000000;CEN\r\nPLU;4;104;2101004000000;USU\r\n"
        "PLU;5;105;2101005000000;DOD\r\nPLU;6;106;123;DOD\r\n"
        "PLU;7;107;2900007000000;DOD\r\nPLU;8;108;2101A08000000;AKT\r\n";
    const struct {
        const char* config;
        bool autoExport;
        bool throughDibalCom;
    } cases[] = {{"file-export.ini", false, false},
                 {"file-export.ini", true, false},
                 {"serial-export.ini", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.config) + (c.autoExport ? " --auto" : ""));
        fs::remove(dir_ / "dibalcom" / "dibal.exp");
        fs::remove(dir_ / "exchange" / "wynik.exp");
        std::vector<std::string> args{"export", "--config", Example(c.config)};
        if (c.autoExport) args.push_back("--auto");
        const auto r = Host(args);
        EXPECT_TRUE(Contains(r.out, c.autoExport ? "(operacja -5," : "(operacja -2,"));
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(ReadFile(dir_ / "exchange" / "wynik.exp"), expectedResult);
        EXPECT_TRUE(Contains(r.out, "towary zgłoszone w wynik.exp: 8 (DOD 4, AKT 2, CEN 1, USU 1)"));
        // Five goods have records; three are done without one (code 123 is no long code, 29
        // has no template, 2101A08 holds a letter).
        const char* withRecords =
            c.throughDibalCom ? "  wysłane do wagi (wiersze rekordów oznaczone przez DibalCom): 5\n"
                              : "  rekordy zapisane w dibal.exp, niewysłane (bez DibalCom): 5\n";
        EXPECT_TRUE(Contains(r.out, withRecords)) << r.out;
        EXPECT_TRUE(Contains(r.out, "    PLU 2  2101002000000  AKT  Kiełbasa śląska\n"));
        EXPECT_TRUE(Contains(r.out, "  zgłoszone jako zrobione bez rekordu: 3\n"
                                    "    PLU 6  123  DOD  Bułka kajzerka  -- nie dla tej wagi\n"));
        EXPECT_TRUE(Contains(r.out, "  niezgłoszone: 0\n"));
        EXPECT_TRUE(Contains(r.out, "zapis wyniku: zapisany"));
        EXPECT_TRUE(Contains(r.out, "/dibalcom/dibal.exp\n"));  // among the files written
        // Five goods for the scale in series L: L2 and L3 each, five L4 lines for the three
        // goods with a description.
        std::istringstream records(ReadFile(dir_ / "dibalcom" / "dibal.exp"));
        int lines = 0, marked = 0;
        for (std::string line; std::getline(records, line);) {
            ++lines;
            if (line.size() > 2 && line[2] == '*') ++marked;
        }
        EXPECT_EQ(lines, 25);
        EXPECT_EQ(marked, c.throughDibalCom ? 25 : 0);
        const std::string options = ReadFile(dir_ / "dibalcom" / "dibctrl.txt");
        EXPECT_EQ(!options.empty(), c.throughDibalCom);
        if (c.throughDibalCom) {
            // Choices named by their list texts in the configuration reach the driver.
            EXPECT_TRUE(Contains(options, "-v 9600\r\n-p COM1\r\n-P \r\n-b 8\r\n"));
            EXPECT_TRUE(Contains(options, "-d 00#\r\n-G \r\n-C \r\n"));
        }
        EXPECT_FALSE(fs::exists(dir_ / "dibalcom" / "rozkaz.txt"));
    }
}

// The example configuration without its weighted-code templates: no long code can be read, so
// the seven goods with one go nowhere. The window says so, goods by goods with the reason, and
// they are not reported done, so the host offers them again once the templates are back.
TEST_F(HostProcess, MissingWeightedCodeTemplatesKeepTheGoodsBackWithTheReason) {
    const fs::path ini = ConfigWithoutTemplates();

    const auto r = Host({"export", "--config", ini.string()});
    ASSERT_EQ(r.exitCode, 4) << r.out << r.err;
    std::vector<std::string> lines;
    std::istringstream out(Unstamped(r.out));
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    const auto stage = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("  - towary pominięte:", 0) == 0 && l.back() == '7';
    });
    ASSERT_NE(stage, lines.end()) << r.out;
    const char* const keptBack[] = {"1; KOD: 2101001000000", "2; KOD: 2101002000000",
                                    "3; KOD: 2200003000000", "4; KOD: 2101004000000",
                                    "5; KOD: 2101005000000", "7; KOD: 2900007000000",
                                    "8; KOD: 2101A08000000"};
    ASSERT_GE(lines.end() - stage, 8);
    for (std::size_t i = 0; i < std::size(keptBack); ++i)
        EXPECT_EQ(stage[static_cast<std::ptrdiff_t>(i) + 1],
                  std::string("W ...PLU: ") + keptBack[i] +
                      " (brak szablonów kodów ważonych w konfiguracji)");
    EXPECT_FALSE(Contains(Unstamped(r.out), "\nE ")) << r.out;
    EXPECT_TRUE(Contains(r.out, "  - do wysłania:")) << r.out;

    EXPECT_EQ(ReadFile(dir_ / "exchange" / "wynik.exp"), "PLU;6;106;123;DOD\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "dibalcom" / "dibal.exp"));
    EXPECT_TRUE(Contains(r.out, "  zgłoszone jako zrobione bez rekordu: 1\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "  niezgłoszone: 7\n")) << r.out;
    const std::string log = ReadFile(dir_ / "exchange" / "kasa.log");
    EXPECT_TRUE(Contains(log, "PLU: 8; KOD: 2101A08000000 (brak szablon\xF3w kod\xF3w wa\xBFonych "
                              "w konfiguracji)\r\n"))
        << "the whole list is in the log, in Windows-1250";
}

TEST_F(HostProcess, LanguageComesFromLangThenTheIniThenTheLocale) {
    std::ofstream(dir_ / "polish.ini") << "[host]\nlang = pl\n";
    std::ofstream(dir_ / "english.ini") << "[host]\nlang = en\n";
    const std::string english = "The scale does not support the connection test!";
    const std::string polish = "Waga nie obsługuje testu połączenia!";
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> env;
        const std::string& shown;
    } cases[] = {
        {{"--lang", "en"}, {}, english},
        {{}, {"LANG=en_US.UTF-8"}, english},
        {{}, {"LANG=pl_PL.UTF-8"}, polish},
        {{}, {}, polish},
        {{}, {"LANG=C.UTF-8"}, polish},
        {{}, {"LANG=pl_PL.UTF-8", "LC_ALL=en_GB.UTF-8"}, english},
        {{"--lang", "pl"}, {"LANG=en_US.UTF-8"}, polish},
        {{"--config", "polish.ini"}, {"LANG=en_US.UTF-8"}, polish},
        {{"--config", "english.ini"}, {"LANG=pl_PL.UTF-8"}, english},
        {{"--config", "english.ini", "--lang", "pl"}, {}, polish},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"test"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        e2e::RunRequest request;
        request.environment = c.env;
        const auto r = Host(args, request);
        SCOPED_TRACE(r.out + r.err);
        ASSERT_EQ(r.exitCode, kNoConnectionTest);
        EXPECT_TRUE(Contains(r.out, c.shown));
    }

    e2e::RunRequest english_locale;
    english_locale.environment = {"LANG=en_US.UTF-8"};
    const auto info = Host({"info"}, english_locale);
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_TRUE(Contains(info.out, "\nLanguage: en, from ")) << info.out;
    EXPECT_TRUE(Contains(info.out, "en.ini (chosen by LANG=en_US.UTF-8)\n")) << info.out;
    const auto builtIn = Host({"info", "--lang", "pl"}, english_locale);
    EXPECT_TRUE(Contains(builtIn.out, "\nJęzyk: pl, wbudowany (wybrany przez --lang pl)\n"))
        << builtIn.out;

    const auto unknown = Host({"test", "--lang", "xx"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(Contains(unknown.err, "brak zainstalowanego tłumaczenia 'xx'")) << unknown.err;
}

TEST_F(HostProcess, OneIniMeansTheSameInEveryLanguage) {
    // Choices named in English, in Polish and by position, in one file.
    std::ofstream(dir_ / "mixed.ini") << "[driver]\nDibalExitApp = Yes\nDibalPort = PLIK\n"
                                         "DibalPluExact = Nie\nDibalSendExpDate = 1\n";
    const struct {
        const char* env;
        const char* inEffect;
        const char* yes;
        const char* no;
        const char* file;
    } cases[] = {
        {"LANG=en_US.UTF-8", "in effect: ", "1 = Yes", "0 = No", "0 = FILE"},
        {"LANG=pl_PL.UTF-8", "obowiązuje: ", "1 = Tak", "0 = Nie", "0 = PLIK"},
    };
    for (const auto& c : cases) {
        e2e::RunRequest request;
        request.environment = {c.env};
        const auto r = Host({"info", "--config", "mixed.ini"}, request);
        SCOPED_TRACE(std::string(c.env) + "\n" + r.out + r.err);
        ASSERT_EQ(r.exitCode, 0);
        for (const auto& [name, shown] :
             {std::pair{"DibalExitApp", c.yes}, {"DibalPort", c.file}, {"DibalPluExact", c.no},
              {"DibalSendExpDate", c.yes}}) {
            const size_t at = r.out.find(std::string("  ") + name + " ");
            ASSERT_NE(at, std::string::npos) << name;
            const size_t effect = r.out.find(c.inEffect, at);
            ASSERT_NE(effect, std::string::npos) << name;
            EXPECT_EQ(r.out.compare(effect + std::strlen(c.inEffect), std::strlen(shown), shown), 0)
                << name;
        }
    }
}

TEST_F(HostProcess, EnglishTranslationReachesTheDriver) {
    const std::string lang = kExamples + "/lang/en.ini";
    const auto test = Host({"test", "--lang", lang});
    ASSERT_EQ(test.exitCode, kNoConnectionTest) << test.err;
    EXPECT_TRUE(Contains(test.out, "The scale does not support the connection test!"));

    const auto info = Host({"info", "--lang", lang});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_TRUE(
        Contains(info.out, "Driver: DibalCom 1.25I\n              Tested with: Dibal L-865"));
    EXPECT_TRUE(Contains(info.out, "Scale capacity"));
    EXPECT_TRUE(Contains(info.out, "0: FILE"));
    EXPECT_TRUE(Contains(info.out, "0: Save the DibalCom configuration"));
    EXPECT_FALSE(Contains(info.out, "Pojemność wagi"));

    const auto exported =
        Host({"export", "--lang", lang, "--config", Example("serial-export.ini"), "--set",
              "DibalPort=FILE"});  // a choice named in English
    ASSERT_EQ(exported.exitCode, 0) << exported.out << exported.err;
    EXPECT_TRUE(Contains(exported.out, "Preparing the goods:"));
    EXPECT_FALSE(Contains(exported.out, "towarów"));
    EXPECT_FALSE(Contains(exported.out, "DibalCom.exe"));  // file only: DibalCom not started

    // Texts that used to stay Polish: closing DibalCom after the export, a missing options file.
    const auto serial =
        Host({"export", "--lang", lang, "--config", Example("serial-export.ini")});
    ASSERT_EQ(serial.exitCode, 0) << serial.out << serial.err;
    EXPECT_TRUE(Contains(serial.out, "-closing the DibalCom program")) << serial.out;
    EXPECT_FALSE(Contains(serial.out, "zatrzymuję")) << serial.out;
    fs::remove(dir_ / "dibalcom" / "dibctrl.txt");
    const auto own = Host({"function", "0", "--lang", lang, "--config",
                           Example("serial-export.ini"), "--set", "DibalUserConfigTxt=1"});
    EXPECT_EQ(own.exitCode, 1);
    EXPECT_TRUE(Contains(own.out, "E No dibctrl.txt file in the driver directory")) << own.out;
}

// Two stations export at once to one DibalCom, which leaves PLU 3 unmarked: they take turns,
// and each result names exactly its own goods that were sent.
TEST_F(HostProcess, TwoHostsExportingToOneDibalComTakeTurns) {
    fs::create_directories(dir_ / "exchange2");
    std::string other;
    for (int plu = 11; plu <= 15; ++plu)
        other += "PLU;" + std::to_string(plu) + ";0;21010" + std::to_string(plu) +
                 "000000;Towar;100;100;100;100;5;1;T;3;T;F;F;;;1;DOD\r\n";
    {
        std::ofstream(dir_ / "exchange2" / "kasa.exp", std::ios::binary) << other;
        // DibalCom outlives the driver's 30 s wait for the mark that never comes.
        std::ofstream(dir_ / "dibalcom" / "dibalcom.test") << "unmarked=3\nidle_exit_s=60\n";
    }
    // Both run as plain processes of one shell, the second started while the first works.
    const std::string host = std::string("'") + SKALNIX_HOST_EXE + "' export --config '" +
                             Example("serial-export.ini") + "'";
    const std::string script = "cd '" + dir_.string() + "' && (" + host +
                               " > a.out 2>&1; echo \\$? > a.rc) & sleep 0.3; cd '" + dir_.string() +
                               "' && " + host + " --exchange exchange2 > b.out 2>&1; echo \\$? > b.rc; wait";
    ASSERT_EQ(std::system(("timeout 120 sh -c \"" + script + "\"").c_str()), 0);
    const std::string aOut = ReadFile(dir_ / "a.out"), bOut = ReadFile(dir_ / "b.out");
    EXPECT_EQ(ReadFile(dir_ / "a.rc"), "1\n") << aOut;  // PLU 3 listed as not taken
    EXPECT_EQ(ReadFile(dir_ / "b.rc"), "0\n") << bOut;
    EXPECT_EQ(ReadFile(dir_ / "exchange" / "wynik.exp"),
              "PLU;1;101;2101001000000;DOD\r\nPLU;2;102;2101002000000;AKT\r\n"
              "PLU;4;104;2101004000000;USU\r\nPLU;5;105;2101005000000;DOD\r\n"
              "PLU;6;106;123;DOD\r\nPLU;7;107;2900007000000;DOD\r\n"
              "PLU;8;108;2101A08000000;AKT\r\n");
    std::string expected;
    for (int plu = 11; plu <= 15; ++plu)
        expected += "PLU;" + std::to_string(plu) + ";0;21010" + std::to_string(plu) + "000000;DOD\r\n";
    EXPECT_EQ(ReadFile(dir_ / "exchange2" / "wynik.exp"), expected);
    EXPECT_TRUE(Contains(bOut, "czekam na inną operację na")) << bOut;
}

// Two stations exporting from one exchange directory to two DibalCom directories run at the same
// time: each appends its copy of kasa.exp to the one archive, and the archive holds both copies,
// each whole, one after the other. A few rounds, since two processes started together overlap
// at random.
TEST_F(HostProcess, TwoExportsSharingAnExchangeDirectoryArchiveBothCopiesWhole) {
    fs::create_directories(dir_ / "dibalcom2");
    std::string kasa;
    for (int plu = 1; plu <= 40000; ++plu)
        kasa += "PLU;" + std::to_string(plu) + ";0;21" + std::to_string(100000 + plu % 900) +
                "00000;Towar " + std::to_string(plu) + ";1290;1100;1290;1200;8;1;T;3;T;F;F;;;1;DOD\r\n";
    // One goods with text in a price is kept back: each export adds its entry to kasa.log.
    kasa += "PLU;40001;0;2140001000000;Towar;12a0;1100;1290;1200;8;1;T;3;T;F;F;;;1;DOD\r\n";
    std::ofstream(dir_ / "exchange" / "kasa.exp", std::ios::binary) << kasa;
    const std::string host = std::string("'") + SKALNIX_HOST_EXE + "' export --config '" +
                             Example("file-export.ini") + "' --set Pojemnosc=100000";
    const std::string script = "cd '" + dir_.string() + "' && (" + host + " > a.out 2>&1 & " + host +
                               " --set DibalKatalogDrv=dibalcom2 > b.out 2>&1 & wait)";
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round)
        ASSERT_EQ(std::system(("timeout 300 sh -c \"" + script + "\"").c_str()), 0);

    const std::string archive = ReadFile(dir_ / "exchange" / "ARCH2.EXP");
    const std::string header = "\r\n----------- [EKSPORT WYKONANY DNIA: ";
    std::vector<std::string> copies;  // what follows each header line
    for (std::size_t at = archive.find(header); at != std::string::npos;) {
        const std::size_t lineEnd = archive.find("\r\n", at + header.size());
        ASSERT_NE(lineEnd, std::string::npos);
        const std::size_t next = archive.find(header, lineEnd);
        copies.push_back(archive.substr(lineEnd + 2, next == std::string::npos ? next : next - lineEnd - 2));
        at = next;
    }
    ASSERT_EQ(copies.size(), 2u * kRounds) << ReadFile(dir_ / "a.out") << ReadFile(dir_ / "b.out");
    EXPECT_EQ(archive.find(header), 0u) << "nothing before the first copy";
    for (const std::string& copy : copies) EXPECT_TRUE(copy == kasa) << "a copy of " << copy.size() << " bytes";

    // The log's entries, each a line of dashes, the date line and the kept-back goods, whole.
    const std::string log = ReadFile(dir_ / "exchange" / "kasa.log");
    const std::string rule = std::string(80, '-') + "\r\n";
    std::size_t entries = 0;
    for (std::size_t at = log.find(rule); at != std::string::npos; at = log.find(rule, at + 1)) {
        ++entries;
        const std::size_t end = log.find(rule, at + 1);
        const std::string entry = log.substr(at, end == std::string::npos ? end : end - at);
        EXPECT_NE(entry.find("40001"), std::string::npos) << entry;
        EXPECT_EQ(entry.substr(entry.size() - 4), "\r\n\r\n") << entry;
    }
    EXPECT_EQ(entries, 2u * kRounds) << log;
}

// The host hands the driver its paths in Windows-1250; on a POSIX system they must still name
// the directories the user named, in UTF-8, and no second, garbled directory may appear.
TEST_F(HostProcess, DirectoriesNamedWithEveryPolishLetterAreTheOnesUsed) {
    const std::string exchange = "wymiana ąćęłńóśźż", dibalcom = "DibalCom ĄĆĘŁŃÓŚŹŻ";
    fs::rename(dir_ / "exchange", dir_ / exchange);
    fs::rename(dir_ / "dibalcom", dir_ / dibalcom);
    const auto r = Host({"export", "--config", Example("serial-export.ini"), "--exchange",
                         exchange, "--set", "DibalKatalogDrv=" + dibalcom});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, "towary zgłoszone w wynik.exp: 8")) << r.out;
    EXPECT_TRUE(Contains(r.out, "  wysłane do wagi (wiersze rekordów oznaczone przez DibalCom): 5\n"));
    EXPECT_TRUE(Contains(ReadFile(dir_ / exchange / "wynik.exp"), "PLU;1;101;2101001000000;DOD\r\n"));
    EXPECT_TRUE(fs::exists(dir_ / dibalcom / "dibal.exp"));
    EXPECT_TRUE(fs::exists(dir_ / dibalcom / "dibctrl.txt"));  // written by the driver
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(dir_))
        // The test's own output files and the example configurations aside.
        if (entry.path().filename().string()[0] != '.' && entry.path().extension() != ".ini")
            entries.push_back(entry.path().filename());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{dibalcom, exchange}));
}

// An export killed at any moment leaves each file it hands on whole or absent: the host never
// finds a torn wynik.exp, DibalCom never a torn dibal.exp.
TEST_F(HostProcess, ExportKilledAnywhereLeavesNoTornFile) {
    std::string kasa;
    for (int plu = 1; plu <= 60000; ++plu) {
        const std::string code = std::to_string(100000 + plu);  // one scale code per goods
        kasa += "PLU;" + std::to_string(plu) + ";0;21" + code + "00000" + ";Towar " +
                std::to_string(plu) + ";1290;1100;1290;1200;8;1;T;3;T;F;F;;;1;DOD\r\n";
    }
    std::ofstream(dir_ / "exchange" / "kasa.exp", std::ios::binary) << kasa;
    const std::string config = Example("file-export.ini");
    const auto clean = Host({"export", "--config", config, "--set", "Pojemnosc=100000"});
    ASSERT_EQ(clean.exitCode, 0) << clean.out << clean.err;
    const std::string result = ReadFile(dir_ / "exchange" / "wynik.exp");
    const std::string records = ReadFile(dir_ / "dibalcom" / "dibal.exp");
    ASSERT_FALSE(result.empty());
    ASSERT_FALSE(records.empty());
    const std::string command = "cd '" + dir_.string() + "' && timeout -s KILL ";
    for (const char* after : {"0.05", "0.15", "0.3", "0.45", "0.6", "0.8", "1.0", "1.3"}) {
        SCOPED_TRACE(std::string("killed after ") + after + " s");
        fs::remove(dir_ / "exchange" / "wynik.exp");
        fs::remove(dir_ / "dibalcom" / "dibal.exp");
        std::system((command + after + " '" + SKALNIX_HOST_EXE + "' export --config '" + config +
                     "' --set Pojemnosc=100000 > /dev/null 2>&1")
                        .c_str());
        if (fs::exists(dir_ / "exchange" / "wynik.exp")) {
            EXPECT_EQ(ReadFile(dir_ / "exchange" / "wynik.exp"), result);
        }
        if (fs::exists(dir_ / "dibalcom" / "dibal.exp")) {
            EXPECT_EQ(ReadFile(dir_ / "dibalcom" / "dibal.exp"), records);
        }
        EXPECT_EQ(ReadFile(dir_ / "exchange" / "kasa.exp"), kasa);
    }
}

TEST_F(HostProcess, FailuresExitNonZeroWithTheReason) {
    const std::string fileConfig = Example("file-export.ini");
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* text;  // expected in standard output or error
    } cases[] = {
        {{"function", "1", "--config", fileConfig}, 1, "E Błędny numer funkcji dodatkowej"},
        {{"function", "0", "--config", fileConfig}, 1, "E Niewłaściwy typ złącza!"},
        {{"op", "-3"}, 1, "E Urządzenie nie obsługuje zleconego typu operacji"},
        {{"export", "--refuse-save", "--config", fileConfig},
         1,
         "E Błąd zapisu wyniku eksportu do bazy danych"},
        {{"export", "--exchange", "nowhere"}, 2, "katalog wymiany"},
        {{"export", "--set", "NoSuchParameter=1"}, 2, "nieznany parametr sterownika"},
        {{"info", "--driver", "missing/libnothing.so"}, 3, "nie można wczytać"},
        {{"launch"}, 2, "nieznane polecenie"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const auto r = Host(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        EXPECT_TRUE(Contains(r.out + r.err, c.text)) << r.out << r.err;
    }
    // The refused save is also named in the summary.
    const auto refused = Host({"export", "--refuse-save", "--config", fileConfig});
    EXPECT_TRUE(Contains(refused.out, "zapis wyniku: odmówiony przez program"));

    // An earlier result that cannot be removed would be summed up as this export's: no export.
    fs::remove(dir_ / "exchange" / "wynik.exp");
    fs::create_directories(dir_ / "exchange" / "wynik.exp" / "held");
    const auto stale = Host({"export", "--config", fileConfig});
    EXPECT_EQ(stale.exitCode, 3) << stale.out << stale.err;
    EXPECT_TRUE(Contains(stale.err, "nie można usunąć wcześniejszego pliku wyniku")) << stale.err;
    EXPECT_FALSE(Contains(stale.out, "Podsumowanie")) << stale.out;
}

TEST_F(HostProcess, BadValuesAndUsageEndWithStatusTwoBeforeTheDriverRuns) {
    const fs::path ini = dir_ / "bad.ini";
    std::ofstream(ini) << "[host]\nexchange = exchange ; comment\n[driver]\n"
                          "DibalPort = COM1 ; the first port\nDibalKatalogDrv = dibalcom\n"
                          "Pojemnosc = abc\n";
    const std::string config = ini.string();
    // Values longer than the driver's 300-character buffer would reach it cut: a shortened
    // DibalCom directory.
    const std::string longDir = (dir_ / std::string(200, 'l') / std::string(120, 'l')).string();
    const fs::path longIni = dir_ / "long.ini";
    std::ofstream(longIni) << "[host]\nexchange = exchange\n[driver]\nDibalPort = PLIK\n"
                              "DibalKatalogDrv = " << longDir << "\n";
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> inError;
    } cases[] = {
        {{"export", "--config", longIni.string()},
         {longIni.string() + ":5: ", "DibalKatalogDrv", "najwyżej 299"}},
        {{"function", "0", "--set", "DibalKatalogDrv=" + longDir},
         {"--set: ", "DibalKatalogDrv", "najwyżej 299"}},
        {{"export", "--set", "DibalIPAddress=" + std::string(300, '1')},
         {"--set: ", "DibalIPAddress", "ma bajtów: 300"}},
        // The file's comment after COM1 is no part of the value; line 6 is the bad one.
        {{"export", "--config", config}, {config + ":6: ", "Pojemnosc", "abc", "liczbą całkowitą"}},
        {{"export", "--set", "DibalPort=42"}, {"--set: ", "DibalPort", "PLIK (0)", "TCP/IP (10)"}},
        {{"export", "--set", "DibalKodyKD=99"}, {"DibalKodyKD", "(10)"}},
        {{"export", "--set", "DibalPlZnaki=UTF8"}, {"DibalPlZnaki", "Latin II (1)"}},
        {{"export", "--set", "DibalBaudRate=115200"}, {"DibalBaudRate", "38400 (7)"}},
        {{"test", "--set", "DibalBuadRate=9600"}, {"czy chodziło o 'DibalBaudRate'?"}},
        {{"info", "--config", dir_.string()}, {"to katalog"}},
        {{"help", "nope"}, {"brak pomocy dla 'nope'"}},
        {{"exprot"}, {"czy chodziło o 'export'?"}},
        {{"export", "--refuse-sav"}, {"czy chodziło o '--refuse-save'?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args.back() : ""));
        const auto r = Host(c.args);
        EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
        for (const auto& part : c.inError) EXPECT_TRUE(Contains(r.err, part)) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;  // neither help text nor any driver output
        EXPECT_FALSE(fs::exists(dir_ / "exchange" / "kasa.log"));
        EXPECT_FALSE(fs::exists(dir_ / std::string(200, 'l')));
    }
    const auto version = Host({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("skalnix-host ") + SKALNIX_VERSION + "\n");
}

// Values the driver would get spoiled end with status 2 naming them: a control character that
// would split the record lines, and a path that Windows-1250 cannot write - given so, or made
// so by a relative path in a current directory named in other letters.
TEST_F(HostProcess, ValuesTheDriverWouldGetSpoiledEndWithStatusTwo) {
    const fs::path ini = dir_ / "control.ini";
    std::ofstream(ini) << "[host]\nexchange = exchange\n[driver]\nDibalAdres = \"0\\r\\n\"\n";
    const fs::path cyrillic = dir_ / "\xD1\x91\xD0\xB6";  // "ёж"
    fs::create_directories(cyrillic / "exchange");
    fs::create_symlink(cyrillic, dir_ / "cyr");
    const std::string config = Example("file-export.ini");
    const struct {
        std::vector<std::string> args;
        std::string workDir;  // empty: the test's directory
        std::vector<std::string> inError;
    } cases[] = {
        {{"export", "--config", ini.string()}, "", {ini.string() + ":4: ", "DibalAdres", "(kod 13)"}},
        {{"export", "--config", config, "--set", "DibalAdres=0\t"}, "", {"DibalAdres", "(kod 9)"}},
        {{"export", "--config", config, "--exchange", "cyr/exchange"}, "",
         {"katalog wymiany", "Windows-1250"}},
        {{"export", "--set", "DibalKatalogDrv=" + (dir_ / "dibalcom").string(), "--exchange", "."},
         (cyrillic / "exchange").string(),
         {"katalog wymiany", "Windows-1250"}},
        {{"export", "--exchange", (dir_ / "exchange").string(), "--set", "DibalKatalogDrv=dibalcom"},
         cyrillic.string(),
         {"--set: ", "DibalKatalogDrv", "Windows-1250"}},
        {{"export", "--config", "/dev/zero"}, "", {"/dev/zero", "nie jest zwykłym plikiem"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back() + " in " + c.workDir);
        e2e::RunRequest request;
        request.workDir = c.workDir;
        const auto r = Host(c.args, request);
        EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
        for (const auto& part : c.inError) EXPECT_TRUE(Contains(r.err, part)) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // Nothing was made in the letters' place.
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
        EXPECT_EQ(entry.path().string().find('?'), std::string::npos) << entry.path();
    EXPECT_FALSE(fs::exists(cyrillic / "dibalcom"));
    EXPECT_FALSE(fs::exists(dir_ / "exchange" / "wynik.exp"));
}

// A kasa.exp that is a pipe nobody writes ends the export at once with the reason, well within
// the host's time limit, instead of holding it forever.
TEST_F(HostProcess, ExportFileThatIsAPipeIsRefusedAtOnce) {
    fs::remove(dir_ / "exchange" / "kasa.exp");
    ASSERT_EQ(mkfifo((dir_ / "exchange" / "kasa.exp").c_str(), 0600), 0);
    e2e::RunRequest request;
    request.timeoutMs = 20000;
    const auto r = Host({"export", "--timeout", "10", "--config", Example("file-export.ini")},
                        request);
    ASSERT_FALSE(r.timedOut) << r.out;
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, "Plik eksportowy nie jest zwykłym plikiem: ")) << r.out;
    EXPECT_FALSE(fs::exists(dir_ / "dibalcom" / "dibal.exp"));
}

TEST_F(HostProcess, FunctionZeroSaysWhatItWroteAndNeverMakesADrivePathDirectory) {
    const auto r = Host({"function", "0", "--exchange", "exchange", "--set", "DibalPort=COM1",
                         "--set", "DibalKatalogDrv=dibalcom"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, "funkcja dodatkowa 0: sterownik nie zgłosił błędów")) << r.out;
    EXPECT_TRUE(Contains(r.out, "  zapisane pliki:\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "    " + (dir_ / "dibalcom" / "dibctrl.txt").string() + "\n"))
        << r.out;

    // Without a configuration the driver's Windows default is replaced by a POSIX directory.
    const auto info = Host({"info", "--set", "DibalPort=1"});
    EXPECT_TRUE(Contains(info.out, "obowiązuje: \"/opt/dibalcom/\"  (domyślne programu)")) << info.out;
    Host({"function", "0"});
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find("C:"), std::string::npos);
}

TEST_F(HostProcess, TimeoutAnswersTheStopQuestionAndNamesTheStage) {
    std::ofstream(dir_ / "dibalcom" / "dibalcom.test") << "never_take=1\nidle_exit_s=5\n";
    e2e::RunRequest request;
    request.timeoutMs = 20000;
    const auto r = Host({"export", "--auto", "--timeout", "0.3", "--config",
                         Example("serial-export.ini")},
                        request);
    ASSERT_FALSE(r.timedOut) << r.out;
    EXPECT_EQ(r.exitCode, 124) << r.out << r.err;
    EXPECT_TRUE(Contains(r.err, "zatrzymano po 0.3 s (--timeout) podczas operacji 'eksport "
                                "automatyczny' na etapie: -inicjalizuję DibalCom"))
        << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "exchange" / "wynik.exp"));
}

TEST_F(HostProcess, OutputToAFileGetsAFewLinesForThousandsOfGoods) {
    // 20,000 goods of the sample's first kind, each under its own PLU number.
    const std::string sample = ReadFile(kExamples + "/kasa.exp");
    const size_t goodsStart = sample.find("PLU;1;");
    const size_t goodsEnd = sample.find("\r\n", goodsStart);
    const std::string line = sample.substr(goodsStart, goodsEnd - goodsStart);
    std::string kasa = sample.substr(0, goodsStart);
    for (int i = 1; i <= 20000; ++i)
        kasa += "PLU;" + std::to_string(i) + line.substr(line.find(';', 4)) + "\r\n";
    std::ofstream(dir_ / "exchange" / "kasa.exp", std::ios::binary) << kasa;

    const auto r = Host({"export", "--config", Example("file-export.ini")});
    // The goods share one scale code, so they are kept back: the export is not complete.
    ASSERT_EQ(r.exitCode, 4) << r.err;
    EXPECT_TRUE(Contains(r.out, "towary w kasa.exp: 20000\n"));
    const auto lines = std::count(r.out.begin(), r.out.end(), '\n');
    EXPECT_LT(lines, 80) << r.out;
    EXPECT_FALSE(Contains(r.out, "\x1b["));  // no cursor movement or colour in a file
    // Each stage ends with its final value.
    EXPECT_TRUE(Contains(r.out, "  Przygotowanie towarów:")) << r.out;
    // One colon between a stage's text and its value.
    EXPECT_FALSE(Contains(r.out, "::")) << r.out;
    EXPECT_FALSE(Contains(r.out, ": :")) << r.out;
}

TEST_F(HostProcess, TerminalGetsInPlaceProgressAndColoursUnlessNoColorIsSet) {
    for (const bool noColor : {false, true}) {
        SCOPED_TRACE(noColor ? "NO_COLOR" : "colours");
        fs::remove(dir_ / "exchange" / "wynik.exp");
        e2e::RunRequest request;
        request.args = {SKALNIX_HOST_EXE, "export", "--config", Example("file-export.ini")};
        request.workDir = dir_.string();
        const auto r = e2e::RunInTerminal(request, 90,
                                          noColor ? std::vector<std::string>{"NO_COLOR=1"}
                                                  : std::vector<std::string>{});
        ASSERT_FALSE(r.timedOut) << r.out;
        EXPECT_EQ(r.exitCode, 0) << r.out;
        // A stage's line is painted over: back to the line start, up one row, clear.
        EXPECT_TRUE(Contains(r.out, "\r\x1b[1A\x1b[J")) << r.out;
        EXPECT_EQ(Contains(r.out, "\x1b[32mOK\x1b[0m"), !noColor) << r.out;
        EXPECT_TRUE(Contains(r.out, "wysłane do wagi") || Contains(r.out, "rekordy zapisane"));
    }
}

TEST_F(HostProcess, EveryCommandHasHelpWithoutTouchingTheDriver) {
    for (const char* command : {"info", "export", "test", "function", "op"}) {
        const auto r = Host({command, "--help", "--driver", "missing/libnothing.so"});
        EXPECT_EQ(r.exitCode, 0) << command << r.err;
        EXPECT_EQ(r.out.rfind(std::string("użycie: skalnix-host ") + command, 0), 0u) << r.out;
        // A monitoring script's author finds every status in any command's help.
        for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 ", "\n  4 ", "\n  124 ",
                                   "\n  130 "})
            EXPECT_TRUE(Contains(r.out, status)) << command << " lacks status" << status;
    }
    const auto r = Host({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Contains(r.out, "Polecenia:"));
    EXPECT_TRUE(Contains(r.out, "Kod wyjścia:"));
}

// A monitor reads the outcome from the status alone: 4 when the export ended but goods meant
// for the scale did not reach it, with the reason on standard error.
TEST_F(HostProcess, ExitStatusTellsWhetherEveryGoodsReachedTheScale) {
    const std::string sample = ReadFile(kExamples + "/kasa.exp");
    const std::string header = sample.substr(0, sample.find("PLU;1;"));
    const size_t plu6 = sample.find("PLU;6;");
    const std::string onlyNotForTheScale =
        header + sample.substr(plu6, sample.find("\r\n", plu6) + 2 - plu6);
    const fs::path noTemplates = ConfigWithoutTemplates();
    const std::string file = Example("file-export.ini");
    const std::string serial = Example("serial-export.ini");
    const struct {
        const char* what;
        std::string config;
        std::string kasa;       // empty: the sample
        int exitCode;
        const char* inError;    // empty: nothing on standard error
    } cases[] = {
        {"every goods sent", serial, "", 0, ""},
        {"records to a file only, as configured", file, "", 0, ""},
        {"goods kept back", noTemplates.string(), "", 4, "niezgłoszone (zatrzymane lub utracone): 7"},
        {"no goods for this scale", file, onlyNotForTheScale, 4,
         "ostrzeżenie: żaden z towarów (1) nie był dla tej wagi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir_ / "exchange" / "wynik.exp");
        std::ofstream(dir_ / "exchange" / "kasa.exp", std::ios::binary)
            << (c.kasa.empty() ? sample : c.kasa);
        const auto r = Host({"export", "--config", c.config});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        if (*c.inError)
            EXPECT_TRUE(Contains(r.err, c.inError)) << r.err;
        else
            EXPECT_FALSE(Contains(r.err, "nie doprowadził") || Contains(r.err, "ostrzeżenie")) << r.err;
        EXPECT_TRUE(Contains(r.out, "\nPodsumowanie\n")) << r.out;
    }
}

// Ctrl-C, and SIGTERM and SIGHUP as schedulers and service managers send them to a host with
// no terminal: the driver is asked to stop, takes back the command DibalCom has not taken,
// and the summary and the status say the export was stopped.
TEST_F(HostProcess, StopSignalsInterruptTheExportAndTakeBackThePendingCommand) {
    std::ofstream(dir_ / "dibalcom" / "dibalcom.test") << "never_take=1\nidle_exit_s=5\n";
    const fs::path command = dir_ / "dibalcom" / "rozkaz.txt";
    std::string many = ReadFile(kExamples + "/kasa.exp");
    many = many.substr(0, many.find("PLU;1;"));
    for (int plu = 1; plu <= 60000; ++plu)
        many += "PLU;" + std::to_string(plu) + ";0;21" + std::to_string(100000 + plu) +
                "00000;Towar;1290;1100;1290;1200;8;1;T;3;T;F;F;;;1;DOD\r\n";
    const auto waiting = [&] { return fs::exists(command); };
    const auto reading = [&] { return Contains(ReadFile(dir_ / ".stdout"), "Wczytywanie"); };
    const struct {
        const char* what;
        int signal;
        bool whileReading;  // else while DibalCom holds the command
        int exitCode;
        const char* inError;
    } cases[] = {
        {"Ctrl-C while DibalCom holds a command", SIGINT, false, 130, "zatrzymano klawiszami Ctrl-C"},
        {"SIGTERM while DibalCom holds a command", SIGTERM, false, 143, "zatrzymano sygnałem SIGTERM"},
        {"SIGHUP while DibalCom holds a command", SIGHUP, false, 129, "zatrzymano sygnałem SIGHUP"},
        {"SIGTERM while kasa.exp is read", SIGTERM, true, 143, "zatrzymano sygnałem SIGTERM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir_ / "exchange" / "kasa.exp", std::ios::binary)
            << (c.whileReading ? many : ReadFile(kExamples + "/kasa.exp"));
        e2e::RunRequest request;
        request.timeoutMs = 30000;
        request.interruptWhen = c.whileReading ? std::function<bool()>(reading) : waiting;
        request.interruptDelayMs = c.whileReading ? 0 : 1500;
        request.interruptSignal = c.signal;
        const auto r = Host({"export", "--config", Example("serial-export.ini"), "--set",
                             "Pojemnosc=100000"},
                            request);
        ASSERT_FALSE(r.timedOut) << r.out;
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        EXPECT_TRUE(Contains(r.err, c.inError)) << r.err;
        EXPECT_TRUE(Contains(r.out, "E Operacja 'eksport' została przerwana")) << r.out;
        EXPECT_TRUE(Contains(r.out, "\nPodsumowanie\n  towary w kasa.exp: ")) << r.out;
        EXPECT_TRUE(Contains(r.out, "nie zapisano pliku wyniku (wynik.exp)"));
        EXPECT_FALSE(fs::exists(dir_ / "exchange" / "wynik.exp"));
        EXPECT_FALSE(fs::exists(command)) << "a command left for the next DibalCom";
    }
}

// A second signal while the first is still being handled ends the host at once.
TEST_F(HostProcess, SecondStopSignalEndsTheHostAtOnce) {
    std::ofstream(dir_ / "dibalcom" / "dibalcom.test") << "never_take=1\nidle_exit_s=5\n";
    e2e::RunRequest request;
    request.timeoutMs = 20000;
    request.interruptWhen = [&] { return fs::exists(dir_ / "dibalcom" / "rozkaz.txt"); };
    request.interruptSignal = SIGTERM;
    request.secondSignal = SIGHUP;
    const auto r = Host({"export", "--config", Example("serial-export.ini")}, request);
    ASSERT_FALSE(r.timedOut) << r.out;
    EXPECT_EQ(r.exitCode, -1) << r.out << r.err;
    EXPECT_TRUE(r.endedBy == SIGTERM || r.endedBy == SIGHUP) << r.endedBy;
    EXPECT_FALSE(Contains(r.out, "Podsumowanie")) << r.out;
}

}  // namespace

namespace {

// A scheduler starts the host in another directory: the relative paths of the configuration
// file still name what they name from the file's directory, those of the command line are the
// current directory's, and a path that is wrong is named with the file and line it came from.
TEST_F(HostProcess, RelativePathsOfTheFileAreTakenFromItsDirectory) {
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directories(elsewhere);
    e2e::RunRequest request;
    request.workDir = elsewhere.string();
    const auto r = Host({"export", "--config", Example("serial-export.ini")}, request);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(Contains(ReadFile(dir_ / "exchange" / "wynik.exp"), "PLU;1;101;")) << r.out;
    EXPECT_TRUE(Contains(r.out, "  wysłane do wagi (wiersze rekordów oznaczone przez DibalCom): 5\n"));
    EXPECT_TRUE(fs::exists(dir_ / "dibalcom" / "dibctrl.txt"));
    for (const auto& entry : fs::directory_iterator(elsewhere))
        EXPECT_EQ(entry.path().filename().string()[0], '.') << entry.path();  // the run's output

    const fs::path ini = dir_ / "bad.ini", langIni = dir_ / "badlang.ini";
    std::ofstream(ini) << "[host]\nexchange = missing\n";
    std::ofstream(langIni) << "[host]\nexchange = exchange\nlang = nolang.ini\n";
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> inError;
    } cases[] = {
        {{"export", "--config", ini.string(), "--exchange", "exchange"},
         {"--exchange: katalog wymiany " + (elsewhere / "exchange").string() +
          "/ nie istnieje"}},
        {{"test", "--config", ini.string()},
         {ini.string() + ":2: katalog wymiany " + (dir_ / "missing").string() +
          "/ nie istnieje"}},
        {{"export", "--config", langIni.string()},
         {langIni.string() + ":3: nie można odczytać " + (dir_ / "nolang.ini").string()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const auto bad = Host(c.args, request);
        EXPECT_EQ(bad.exitCode, 2) << bad.out << bad.err;
        for (const auto& part : c.inError) EXPECT_TRUE(Contains(bad.err, part)) << bad.err;
    }
}

}  // namespace

namespace {

// A missing or unreadable export file and a DibalCom directory without DibalCom are setup
// faults: told with the reason before the driver writes anything, never as an export of nothing.
TEST_F(HostProcess, SetupFaultsEndWithStatusTwoBeforeTheDriverRuns) {
    const fs::path kasa = dir_ / "exchange" / "kasa.exp";
    const std::string sample = ReadFile(kasa);
    fs::create_directories(dir_ / "empty");
    const fs::path misspelt = dir_ / "misspelt.ini";
    std::ofstream(misspelt) << "[host]\nexchange = exchange\n[driver]\nDibalPort = COM1\n"
                               "DibalKatalogDrv = dibalcon\n";
    enum class Kasa { Sample, Missing, Directory, LinkLoop, NoRights };
    struct Case {
        const char* what;
        Kasa kasa;
        std::vector<std::string> args;
        std::string inError;
    };
    std::vector<Case> cases = {
        {"no kasa.exp", Kasa::Missing, {"export", "--config", Example("file-export.ini")},
         Example("file-export.ini") + ":7: nie można odczytać pliku eksportu " + kasa.string() +
             ": nie ma takiego pliku"},
        {"kasa.exp a directory", Kasa::Directory, {"export", "--auto", "--exchange", "exchange"},
         "--exchange: nie można odczytać pliku eksportu " + kasa.string() + ": to katalog"},
        {"kasa.exp a link to itself", Kasa::LinkLoop,
         {"export", "--config", Example("file-export.ini")},
         "Too many levels of symbolic links"},
        {"DibalCom directory misspelt in the file", Kasa::Sample,
         {"export", "--config", misspelt.string()},
         misspelt.string() + ":5: katalog DibalCom " + (dir_ / "dibalcon").string() +
             "/ nie zawiera dibalcom.exe"},
        {"DibalCom directory without DibalCom", Kasa::Sample,
         {"export", "--config", Example("serial-export.ini"), "--set", "DibalKatalogDrv=empty"},
         "--set: katalog DibalCom " + (dir_ / "empty").string() + "/ nie zawiera dibalcom.exe"},
    };
    if (geteuid() != 0)  // rights do not stop root
        cases.push_back({"kasa.exp without read rights", Kasa::NoRights,
                         {"export", "--config", Example("file-export.ini")}, "Permission denied"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(kasa);
        switch (c.kasa) {
            case Kasa::Missing: break;
            case Kasa::Directory: fs::create_directories(kasa); break;
            case Kasa::LinkLoop: fs::create_symlink(kasa, kasa); break;
            case Kasa::Sample:
            case Kasa::NoRights:
                std::ofstream(kasa, std::ios::binary) << sample;
                if (c.kasa == Kasa::NoRights) fs::permissions(kasa, fs::perms::none);
                break;
        }
        const auto r = Host(c.args);
        EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
        EXPECT_TRUE(Contains(r.err, c.inError)) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        for (const char* written : {"exchange/wynik.exp", "exchange/kasa.log", "dibalcom/dibal.exp",
                                    "dibalcom/dibctrl.txt", "empty/dibal.exp"})
            EXPECT_FALSE(fs::exists(dir_ / written)) << written;
    }
    // An export to a file only needs no DibalCom.
    fs::remove_all(kasa);
    std::ofstream(kasa, std::ios::binary) << sample;
    const auto fileOnly =
        Host({"export", "--config", Example("file-export.ini"), "--set", "DibalKatalogDrv=empty"});
    EXPECT_EQ(fileOnly.exitCode, 0) << fileOnly.out << fileOnly.err;
    EXPECT_TRUE(fs::exists(dir_ / "empty" / "dibal.exp"));
}

}  // namespace

namespace {

// A good export, one that keeps goods back and runs that fail before or at the driver each
// leave one line that says what happened, with the times and the summary's counts.
TEST_F(HostProcess, JournalLineTellsWhatEachRunCameTo) {
    const fs::path noTemplates = ConfigWithoutTemplates();
    const std::string serial = Example("serial-export.ini");
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* command;
        int status;
        const char* counts;  // goods sent written without_record kept_back not_reported
        const char* error;   // the start of the error field
    } cases[] = {
        {"every goods sent", {"export", "--config", serial}, "export", 0, "8 5 0 3 0 0", ""},
        {"goods kept back", {"export", "--config", noTemplates.string()}, "export", 4,
         "8 0 0 1 7 0", "eksport nie doprowadził każdego towaru do wagi: niezgłoszone (zatrzymane lub utracone): 7"},
        {"a value the driver refuses",
         {"export", "--config", serial, "--set", "DibalSeria=Z"}, "export", 2, "- - - - - -",
         "--set: DibalSeria = \"Z\" nie jest wyborem"},
        {"no driver", {"function", "0", "--config", serial, "--driver", "missing.so"},
         "function 0", 3, "- - - - - -", ""},
        {"connection test", {"test", "--config", serial}, "test", kNoConnectionTest,
         "- - - - - -", ""},
    };
    const fs::path journal = dir_ / "exchange" / "skalnix-host.journal";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(journal);
        const auto before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        const auto r = Host(c.args);
        ASSERT_EQ(r.exitCode, c.status) << r.out << r.err;
        const auto lines = JournalLines(journal);
        ASSERT_EQ(lines.size(), 1u);
        auto f = lines[0];
        EXPECT_TRUE(IsIsoTime(f["start"]) && IsIsoTime(f["end"])) << f["start"] << " " << f["end"];
        EXPECT_LE(f["start"], f["end"]);
        std::tm local{};
        localtime_r(&before, &local);
        char day[16];
        std::strftime(day, sizeof day, "%Y-%m-%d", &local);
        EXPECT_EQ(f["start"].substr(0, 10), day);
        EXPECT_EQ(f["command"], c.command);
        EXPECT_EQ(f["status"], std::to_string(c.status));
        EXPECT_EQ(f["config"], c.args[c.args[0] == "function" ? 3 : 2]);
        EXPECT_EQ(f["exchange"], (dir_ / "exchange").string() + "/");
        EXPECT_EQ(f["version"], SKALNIX_VERSION);
        EXPECT_EQ(f["goods"] + " " + f["sent"] + " " + f["written"] + " " + f["without_record"] +
                      " " + f["kept_back"] + " " + f["not_reported"],
                  c.counts);
        if (c.status == 3)
            EXPECT_TRUE(Contains(f["error"], "missing.so")) << f["error"];
        else
            EXPECT_EQ(f["error"].substr(0, std::strlen(c.error)), c.error) << f["error"];
        if (c.status == 0) {
            EXPECT_EQ(f["error"], "");
        }
    }
}

// The journal follows [host] journal (from the file's directory), --journal (from the current
// directory) wins over it, and "-" or an empty setting turns it off.
TEST_F(HostProcess, JournalGoesWhereTheSettingOrTheOptionSays) {
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directories(elsewhere);
    const auto withJournal = [&](const std::string& name, const std::string& value) {
        std::ofstream(dir_ / name) << ReadFile(Example("file-export.ini"))
                                   << "\n[host]\njournal = " << value << "\n";
        return (dir_ / name).string();
    };
    const std::string moved = withJournal("moved.ini", "logs.journal");
    const std::string off = withJournal("off.ini", "");
    const fs::path inExchange = dir_ / "exchange" / "skalnix-host.journal";
    const struct {
        const char* what;
        std::vector<std::string> args;
        fs::path journal;  // empty: none written anywhere
    } cases[] = {
        {"default", {"test", "--config", Example("file-export.ini")}, inExchange},
        {"setting", {"test", "--config", moved}, dir_ / "logs.journal"},
        {"option over setting", {"test", "--config", moved, "--journal", "mine.journal"},
         elsewhere / "mine.journal"},
        {"option off", {"test", "--config", Example("file-export.ini"), "--journal", "-"}, {}},
        {"setting off", {"test", "--config", off}, {}},
        {"settings unreadable, option given",
         {"test", "--config", "no-such.ini", "--journal", "mine.journal"},
         elsewhere / "mine.journal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& p : {inExchange, dir_ / "logs.journal", elsewhere / "mine.journal"})
            fs::remove(p);
        e2e::RunRequest request;
        request.workDir = elsewhere.string();
        const auto r = Host(c.args, request);
        EXPECT_FALSE(Contains(r.err, "journal")) << r.err;
        for (const fs::path& p : {inExchange, dir_ / "logs.journal", elsewhere / "mine.journal"})
            EXPECT_EQ(fs::exists(p), p == c.journal) << p;
        if (!c.journal.empty()) {
            EXPECT_EQ(JournalLines(c.journal).size(), 1u);
        }
    }
}

// A pipe or a directory at the journal's name costs the run its line, with a warning, never
// its status or the night: the host does not wait for a reader.
TEST_F(HostProcess, JournalThatIsNoFileIsToldAndTheRunEndsAsItWould) {
    const fs::path journal = dir_ / "exchange" / "skalnix-host.journal";
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "directory");
        fs::remove_all(journal);
        if (pipe)
            ASSERT_EQ(mkfifo(journal.c_str(), 0600), 0);
        else
            fs::create_directories(journal);
        e2e::RunRequest request;
        request.timeoutMs = 10000;
        const auto r = Host({"test", "--config", Example("file-export.ini")}, request);
        ASSERT_FALSE(r.timedOut) << "waited on the journal";
        EXPECT_EQ(r.exitCode, kNoConnectionTest) << r.out << r.err;
        EXPECT_TRUE(Contains(r.err, "skalnix-host: ostrzeżenie: ") &&
                    Contains(r.err, journal.string()))
            << r.err;
    }
}

// A journal that reached its bound becomes the previous generation, whole, replacing an older
// one, and the run's line starts the new journal.
TEST_F(HostProcess, JournalPastItsBoundStartsAnewKeepingOneGeneration) {
    const fs::path journal = dir_ / "exchange" / "skalnix-host.journal";
    std::string filler;
    while (filler.size() < 1024 * 1024) filler += "an earlier line\n";
    std::ofstream(journal, std::ios::binary) << filler;
    std::ofstream(journal.string() + ".1", std::ios::binary) << "the oldest generation\n";
    const auto r = Host({"test", "--config", Example("file-export.ini")});
    ASSERT_EQ(r.exitCode, kNoConnectionTest) << r.out << r.err;
    EXPECT_EQ(ReadFile(journal.string() + ".1"), filler);
    ASSERT_EQ(JournalLines(journal).size(), 1u);
    EXPECT_EQ(JournalLines(journal)[0]["command"], "test");
}

// Two hosts started at once from other directories, with the journal crossing its bound while
// they run: every run's line is there, whole, in the journal or its previous generation.
TEST_F(HostProcess, TwoHostsAtOnceAppendEveryLineWhole) {
    const fs::path journal = dir_ / "exchange" / "skalnix-host.journal";
    std::string filler;
    while (filler.size() < 1024 * 1024 - 2000) filler += "an earlier line\n";
    std::ofstream(journal, std::ios::binary) << filler;
    constexpr int kRuns = 12;
    std::vector<int> statuses;
    std::mutex statusesLock;
    const auto runs = [&](const std::string& name) {
        const fs::path work = dir_ / name;
        fs::create_directories(work);
        for (int i = 0; i < kRuns; ++i) {
            e2e::RunRequest request;
            request.workDir = work.string();
            std::vector<std::string> args = {"--config", Example("file-export.ini")};
            if (i % 2 == 0) args.insert(args.begin(), {"function", "0"});
            else args.insert(args.begin(), "test");
            const auto r = Host(args, request);
            const std::lock_guard<std::mutex> hold(statusesLock);
            statuses.push_back(r.exitCode);
        }
    };
    std::thread first(runs, "first"), second(runs, "second");
    first.join();
    second.join();
    ASSERT_EQ(statuses.size(), 2u * kRuns);
    std::string previous = ReadFile(journal.string() + ".1");
    ASSERT_EQ(previous.substr(0, filler.size()), filler) << "the earlier lines went whole";
    const fs::path rest = dir_ / "previous-runs";
    std::ofstream(rest, std::ios::binary) << previous.substr(filler.size());
    auto lines = JournalLines(rest);
    const auto current = JournalLines(journal);
    lines.insert(lines.end(), current.begin(), current.end());
    ASSERT_EQ(lines.size(), 2u * kRuns);
    std::vector<int> journaled;
    for (auto& f : lines) journaled.push_back(std::stoi(f["status"]));
    std::sort(journaled.begin(), journaled.end());
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(journaled, statuses);
}

// A run stopped by a signal or by --timeout writes its summary and then its journal line.
TEST_F(HostProcess, StoppedRunsLeaveTheirJournalLine) {
    std::ofstream(dir_ / "dibalcom" / "dibalcom.test") << "never_take=1\nidle_exit_s=5\n";
    const fs::path journal = dir_ / "exchange" / "skalnix-host.journal";
    const struct {
        const char* what;
        int signal;  // 0: --timeout
        int status;
        const char* error;
    } cases[] = {
        {"SIGTERM", SIGTERM, 143, "zatrzymano sygnałem SIGTERM"},
        {"SIGHUP", SIGHUP, 129, "zatrzymano sygnałem SIGHUP"},
        {"--timeout", 0, 124, "zatrzymano po 0.5 s (--timeout)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(journal);
        e2e::RunRequest request;
        request.timeoutMs = 30000;
        std::vector<std::string> args = {"export", "--config", Example("serial-export.ini")};
        if (c.signal != 0) {
            request.interruptWhen = [&] { return fs::exists(dir_ / "dibalcom" / "rozkaz.txt"); };
            request.interruptDelayMs = 500;
            request.interruptSignal = c.signal;
        } else {
            args.insert(args.end(), {"--timeout", "0.5"});
        }
        const auto r = Host(args, request);
        ASSERT_FALSE(r.timedOut) << r.out;
        EXPECT_EQ(r.exitCode, c.status) << r.out << r.err;
        EXPECT_TRUE(Contains(r.out, "\nPodsumowanie\n")) << r.out;
        const auto lines = JournalLines(journal);
        ASSERT_EQ(lines.size(), 1u);
        auto f = lines[0];
        EXPECT_EQ(f["status"], std::to_string(c.status));
        EXPECT_EQ(f["error"].substr(0, std::strlen(c.error)), c.error) << f["error"];
        EXPECT_EQ(f["goods"], "8");
        EXPECT_EQ(f["sent"], "0");
        EXPECT_FALSE(fs::exists(dir_ / "dibalcom" / "rozkaz.txt"));
    }
}

}  // namespace
