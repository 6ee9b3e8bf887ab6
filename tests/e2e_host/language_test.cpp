// Choosing a run's language: a requested name or path, else the locale variables, with the
// installed translations found in their directories in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "language.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Two translation directories: "beside" holds en.ini, "shared" holds en.ini and de.ini, so the
// order of the search shows.
class LanguageChoiceTest : public ::testing::Test {
protected:
    // Each test gets its own tree, named after the test, so tests never share files; remove_all
    // first clears anything left by an earlier run that stopped before TearDown.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(::testing::TempDir()) / (std::string("skalnix_lang_") + info->name());
        fs::remove_all(root_);
        for (const char* file : {"beside/en.ini", "shared/en.ini", "shared/de.ini"}) {
            fs::create_directories((root_ / file).parent_path());
            // The content of each file is one small section; these tests only compare the chosen
            // name, file and reason, not what a translation holds.
            std::ofstream(root_ / file) << "[m]\nk = v\n";
        }
        // The order is beside, missing, shared, and "missing" is never created, so the search must
        // step over an absent directory: en is found in beside before shared, while de exists only
        // in shared.
        dirs_ = {(root_ / "beside").string(), (root_ / "missing").string(),
                 (root_ / "shared").string()};
    }
    void TearDown() override { fs::remove_all(root_); }

    // Builds an expected path the same way the directories were built, so it compares equal to
    // choice.file as a string.
    std::string In(const char* dir, const char* file) const { return (root_ / dir / file).string(); }

    fs::path root_;
    std::vector<std::string> dirs_;
};

// A request beats LANG even when LANG names another installed language. The cases show its rules:
// "EN" becomes "en", "de_AT" loses its region and finds shared/de.ini, pl needs no file, and a
// request naming a .ini file is kept as given, with its stem as the name.
TEST_F(LanguageChoiceTest, RequestedNameOrPathWinsOverTheLocale) {
    const std::map<std::string, std::string> english = {{"LANG", "en_US.UTF-8"}};
    const std::map<std::string, std::string> polish = {{"LANG", "pl_PL.UTF-8"}};
    const struct {
        std::string requested;
        std::map<std::string, std::string> env;
        std::string name, file;
    } cases[] = {
        {"en", polish, "en", In("beside", "en.ini")},  // the first directory that has it
        {"EN", polish, "en", In("beside", "en.ini")},
        {"de", english, "de", In("shared", "de.ini")},
        {"de_AT", english, "de", In("shared", "de.ini")},
        {"pl", english, "pl", ""},  // built in, no file needed
        {"pl_PL", english, "pl", ""},
        {"/tmp/x/fr.ini", english, "fr", "/tmp/x/fr.ini"},  // a path is taken as it is
        {"my.ini", english, "my", "my.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        // Absent variables answer an empty string, so to ChooseLanguage an unset variable and an
        // empty one look the same.
        const auto env = [&](const char* name) {
            const auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        };
        LanguageChoice choice;
        std::string error;
        ASSERT_TRUE(ChooseLanguage(c.requested, "--lang", env, dirs_, choice, error)) << error;
        EXPECT_EQ(choice.name, c.name);
        EXPECT_EQ(choice.file, c.file);
        // The reason keeps the option name and the request exactly as typed, so "EN" stays upper
        // case there while the name is "en".
        EXPECT_EQ(choice.reason, "--lang " + c.requested);
    }
}

// No variable is set and no directory holds xx.ini, so the choice fails; the error must quote the
// request and name the first and last directories searched.
TEST_F(LanguageChoiceTest, UnknownShortNameIsAnErrorNamingWhereItLooked) {
    LanguageChoice choice;
    std::string error;
    EXPECT_FALSE(ChooseLanguage("xx", "--lang", {}, dirs_, choice, error));
    EXPECT_NE(error.find("'xx'"), std::string::npos) << error;
    EXPECT_NE(error.find(dirs_[0]), std::string::npos) << error;
    EXPECT_NE(error.find(dirs_[2]), std::string::npos) << error;
}

// With no locale variable at all, the reason is a Polish text and the choice is built-in Polish. A
// language with no installed translation, such as fr, falls back to en because en.ini is
// installed.
TEST_F(LanguageChoiceTest, LocaleVariablesChooseInTheirOrder) {
    const struct {
        std::map<std::string, std::string> env;
        std::string name, file, reason;
    } cases[] = {
        {{}, "pl", "", "brak LC_ALL, LC_MESSAGES i LANG"},
        {{{"LANG", "pl_PL.UTF-8"}}, "pl", "", "LANG=pl_PL.UTF-8"},
        {{{"LANG", "en_GB.UTF-8"}}, "en", In("beside", "en.ini"), "LANG=en_GB.UTF-8"},
        {{{"LANG", "de_DE"}}, "de", In("shared", "de.ini"), "LANG=de_DE"},
        // No translation of the language: English, which is installed.
        {{{"LANG", "fr_FR.UTF-8"}}, "en", In("beside", "en.ini"), "LANG=fr_FR.UTF-8"},
        // C and POSIX name no language.
        {{{"LANG", "C.UTF-8"}}, "pl", "", "LANG=C.UTF-8"},
        {{{"LANG", "POSIX"}}, "pl", "", "LANG=POSIX"},
        // LC_ALL over LC_MESSAGES over LANG; an empty one counts as unset.
        {{{"LANG", "pl_PL"}, {"LC_MESSAGES", "en_US"}}, "en", In("beside", "en.ini"),
         "LC_MESSAGES=en_US"},
        {{{"LANG", "en_US"}, {"LC_MESSAGES", "en_US"}, {"LC_ALL", "pl_PL"}}, "pl", "",
         "LC_ALL=pl_PL"},
        {{{"LANG", "en_US"}, {"LC_ALL", ""}}, "en", In("beside", "en.ini"), "LANG=en_US"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto env = [&](const char* name) {
            const auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        };
        LanguageChoice choice;
        std::string error;
        ASSERT_TRUE(ChooseLanguage("", "--lang", env, dirs_, choice, error)) << error;
        EXPECT_EQ(choice.name, c.name);
        EXPECT_EQ(choice.file, c.file);
        EXPECT_EQ(choice.reason, c.reason);
    }
}

TEST_F(LanguageChoiceTest, WithoutAnyTranslationInstalledAForeignLocaleKeepsPolish) {
    LanguageChoice choice;
    std::string error;
    const auto env = [](const char* name) {
        return std::string(name) == "LANG" ? "en_US.UTF-8" : "";
    };
    // The only directory searched does not exist, so no en.ini can be found, and en_US has nothing
    // to fall back to but built-in Polish.
    ASSERT_TRUE(ChooseLanguage("", "--lang", env, {(root_ / "missing").string()}, choice, error));
    EXPECT_EQ(choice.name, "pl");
    EXPECT_EQ(choice.file, "");
}

}  // namespace
}  // namespace host
