// One language per run: the demo, an export that keeps goods back and an export that fails on
// a field of kasa.exp, each run in English and in Polish (chosen by the locale and by --lang).
// No line of what a run shows or of its kasa.log holds a word only the other language uses.
// The word lists are the shipped English translation and the built-in Polish texts of the
// host and the driver; words of the sample goods and of the test's paths count for neither.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host_texts.h"
#include "ini.h"
#include "process.h"
#include "textconv.h"

namespace {

namespace fs = std::filesystem;

const std::string kExamples = SKALNIX_EXAMPLES_DIR;

using e2e::ReadFile;

// The words of a UTF-8 text: runs of letters (any non-ASCII byte counts as one) of four
// bytes or more, lower-cased; shorter ones ("na", "of") say little about a language.
std::set<std::string> Words(const std::string& text) {
    std::set<std::string> words;
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        const auto c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        if (std::isalpha(c) || c >= 0x80) {
            word += static_cast<char>(std::tolower(c));
            continue;
        }
        if (word.size() >= 4) words.insert(word);
        word.clear();
    }
    return words;
}

void Add(std::set<std::string>& to, const std::set<std::string>& words) {
    to.insert(words.begin(), words.end());
}

std::set<std::string> Minus(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::set<std::string> out;
    for (const auto& w : a)
        if (!b.count(w)) out.insert(w);
    return out;
}

// Every text of the shipped English translation.
std::set<std::string> EnglishWords() {
    host::IniFile ini;
    std::string error;
    EXPECT_TRUE(host::ReadIniFile(kExamples + "/lang/en.ini", ini, error)) << error;
    std::set<std::string> words;
    for (const auto& section : ini.sections)
        for (const auto& e : section.entries) Add(words, Words(e.value));
    return words;
}

// The host's built-in texts and the Polish defaults the driver's sources pass with their keys.
std::set<std::string> PolishWords() {
    std::set<std::string> words;
    size_t count = 0;
    const host::HostText* texts = host::HostTexts(count);
    for (size_t i = 0; i < count; ++i) Add(words, Words(texts[i].polish));
    static const std::regex withDefault(
        R"re("[A-Za-z][A-Za-z0-9_]{5,}"\s*,\s*(?:0\s*,\s*)?"((?:[^"\\]|\\.)*)")re");
    static const std::regex escape(R"re(\\[rnt"\\])re");
    for (const auto& entry : fs::recursive_directory_iterator(SKALNIX_SOURCE_DIR "/src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string source = ReadFile(entry.path());
        for (std::sregex_iterator it(source.begin(), source.end(), withDefault), end; it != end;
             ++it)
            Add(words, Words(std::regex_replace((*it)[1].str(), escape, " ")));
    }
    return words;
}

struct Language {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> args;  // put after the command
    bool english;
};

class OneLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("skalnix_words_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "exchange");
        fs::create_directories(dir_ / "dibalcom");
        fs::create_directories(dir_ / "tmp");
        fs::copy_file(SKALNIX_DIBALCOM_EXE, dir_ / "dibalcom" / "dibalcom.exe");
        // The file export without its weighted-code templates keeps the weighted goods back.
        std::istringstream example(ReadFile(kExamples + "/file-export.ini"));
        std::ofstream config(dir_ / "kept-back.ini");
        for (std::string line; std::getline(example, line);)
            if (line.rfind("templates", 0) != 0) config << line << "\n";
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    e2e::RunResult Host(std::vector<std::string> args, const Language& language) {
        e2e::RunRequest request;
        request.args = {SKALNIX_HOST_EXE};
        request.args.insert(request.args.end(), args.begin(), args.end());
        request.args.insert(request.args.end(), language.args.begin(), language.args.end());
        request.workDir = dir_.string();
        request.environment = language.environment;
        request.environment.push_back("TMPDIR=" + (dir_ / "tmp").string());
        return e2e::Run(request);
    }

    fs::path dir_;
};

TEST_F(OneLanguage, EveryLineOfARunIsInTheRunsLanguage) {
    const std::string sample = ReadFile(kExamples + "/kasa.exp");
    std::set<std::string> neither = Words(host::Cp1250ToUtf8(sample));
    Add(neither, Words(dir_.string()));
    // Names of files and directories the runs show: the configuration and a dry run's scratch.
    Add(neither, Words("kept-back.ini skalnix-dry-run/records"));
    const std::set<std::string> english = EnglishWords();
    const std::set<std::string> polish = PolishWords();
    const std::set<std::string> englishOnly = Minus(Minus(english, polish), neither);
    const std::set<std::string> polishOnly = Minus(Minus(polish, english), neither);
    ASSERT_GT(englishOnly.size(), 100u);
    ASSERT_GT(polishOnly.size(), 100u);

    // A goods line whose PLU number is not a number: the export ends with the conversion error
    // and the line and field it was read from.
    const size_t goods = sample.find("PLU;1;");
    ASSERT_NE(goods, std::string::npos);
    const std::string badField =
        sample.substr(0, goods) + "PLU;1;5;7;A;1;2;3;4;x23;1;F;0;F;F;T;0;;3;DOD\r\n";

    const Language languages[] = {
        {"LANG=en_US.UTF-8", {"LANG=en_US.UTF-8"}, {}, true},
        {"LANG=pl_PL.UTF-8", {"LANG=pl_PL.UTF-8"}, {}, false},
        {"--lang en", {}, {"--lang", "en"}, true},
        {"--lang pl over LANG=en_US.UTF-8", {"LANG=en_US.UTF-8"}, {"--lang", "pl"}, false},
    };
    const struct {
        const char* what;
        std::vector<std::string> args;
        const std::string* kasa;  // null: none, the demo brings its own
        int exitCode;
    } runs[] = {
        {"demo", {"demo"}, nullptr, 0},
        {"goods kept back", {"export", "--config", "kept-back.ini"}, &sample, 4},
        {"a field that is not a number", {"export", "--config", "kept-back.ini"}, &badField, 1},
        {"a dry run", {"export", "--dry-run", "--config", "kept-back.ini"}, &sample, 4},
        {"check finding goods kept back", {"check", "--config", "kept-back.ini"}, &sample, 6},
        {"check finding a field that is not a number", {"check", "--config", "kept-back.ini"},
         &badField, 6},
    };
    for (const Language& language : languages) {
        const std::set<std::string>& foreign = language.english ? polishOnly : englishOnly;
        const std::set<std::string>& own = language.english ? englishOnly : polishOnly;
        for (const auto& run : runs) {
            SCOPED_TRACE(std::string(language.name) + ", " + run.what);
            fs::remove_all(dir_ / "tmp");
            fs::create_directories(dir_ / "tmp");
            fs::remove(dir_ / "exchange" / "kasa.log");
            if (run.kasa) std::ofstream(dir_ / "exchange" / "kasa.exp", std::ios::binary) << *run.kasa;
            const auto r = Host(run.args, language);
            ASSERT_EQ(r.exitCode, run.exitCode) << r.out << r.err;

            fs::path log = dir_ / "exchange" / "kasa.log";
            if (!run.kasa)
                for (const auto& entry : fs::directory_iterator(dir_ / "tmp"))
                    log = entry.path() / "exchange" / "kasa.log";
            const std::string shown = r.out + r.err + host::Cp1250ToUtf8(ReadFile(log));
            size_t ownWords = 0;
            std::istringstream lines(shown);
            for (std::string line; std::getline(lines, line);) {
                for (const auto& word : Words(line)) {
                    EXPECT_FALSE(foreign.count(word)) << "'" << word << "' in: " << line;
                    ownWords += own.count(word);
                }
            }
            EXPECT_GT(ownWords, 10u) << shown;
        }
    }
}

}  // namespace

namespace {

// A command line the host cannot take is answered before any file is read, in the language
// --lang or the locale chooses; so is the help.
TEST_F(OneLanguage, UsageErrorsAndHelpSpeakTheChosenLanguage) {
    const struct {
        Language language;
        const char* error;
        const char* help;
    } cases[] = {
        {{"no locale", {}, {}, false}, "nieznane polecenie 'exprot'", "Polecenia:\n"},
        {{"LANG=en_US.UTF-8", {"LANG=en_US.UTF-8"}, {}, true}, "unknown command 'exprot'",
         "Commands:\n"},
        {{"--lang en", {}, {"--lang", "en"}, true}, "unknown command 'exprot'", "Commands:\n"},
        {{"--lang pl over LANG=en_US.UTF-8", {"LANG=en_US.UTF-8"}, {"--lang", "pl"}, false},
         "nieznane polecenie 'exprot'", "Polecenia:\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.name);
        const auto wrong = Host({"exprot"}, c.language);
        EXPECT_EQ(wrong.exitCode, 2);
        EXPECT_NE(wrong.err.find(c.error), std::string::npos) << wrong.err;
        const auto help = Host({"--help"}, c.language);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find(c.help), std::string::npos) << help.out;
    }
}

}  // namespace
