// The host's texts in the run's language: a translation is taken only when its printf
// conversions match the built-in text's, since a format read from a file must not make printf
// read arguments that were never passed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host_texts.h"
#include "translations.h"

namespace host {
namespace {

TEST(HostTexts, ConversionsAreReadInOrderWithTheirFlags) {
    const struct {
        const char* format;
        const char* conversions;
    } cases[] = {
        {"plain", ""},
        {"100%% done", ""},
        {"%s (operation %d, flags %d)\n", "%s%d%d"},
        {"  %-20s %s", "%-20s%s"},
        {"... %zu more %g s", "%zu%g"},
        {"cut %", "%"},
    };
    for (const auto& c : cases) EXPECT_EQ(Conversions(c.format), c.conversions) << c.format;
}

class HostLanguage : public ::testing::Test {
protected:
    void TearDown() override { UseHostLanguage(nullptr); }

    // Loads a translation whose [host] module holds `lines`.
    void Use(const std::string& lines) {
        const auto file = std::filesystem::path(::testing::TempDir()) / "skalnix_host_texts.ini";
        std::ofstream(file, std::ios::binary) << "[host]\n" << lines;
        Translations t;
        std::string error;
        ASSERT_TRUE(t.Load(file.string(), error)) << error;
        UseHostLanguage(&t);
    }
};

TEST_F(HostLanguage, TakesATranslationOnlyWithTheBuiltInConversions) {
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        {"OpStarted = \"%s (op %d, flags %d)\\n\"", "%s (op %d, flags %d)\n"},
        {"OpStarted = \"%s (op %s, flags %d)\\n\"", "%s (operacja %d, flagi %d)\n"},
        {"OpStarted = \"%s (op %d)\\n\"", "%s (operacja %d, flagi %d)\n"},
        {"OpStarted = \"%s (op %d, flags %d) %n\\n\"", "%s (operacja %d, flagi %d)\n"},
        {"OpExport = \"export\"", "%s (operacja %d, flagi %d)\n"},
    };
    for (const auto& c : cases) {
        Use(std::string(c.line) + "\n");
        EXPECT_STREQ(Text("OpStarted"), c.shown) << c.line;
    }
}

TEST_F(HostLanguage, BuiltInPolishWithoutATranslationAndKeysAnswerThemselves) {
    EXPECT_STREQ(Text("SummaryNotReported"), "niezgłoszone");
    Use("SummaryNotReported = \"not reported\"\n");
    EXPECT_STREQ(Text("SummaryNotReported"), "not reported");
    EXPECT_STREQ(Text("NoSuchKey"), "NoSuchKey");
    // A text handed out before the language changes stays readable.
    const char* before = Text("SummaryNotReported");
    Use("SummaryNotReported = \"gone\"\n");
    EXPECT_STREQ(before, "not reported");
    UseHostLanguage(nullptr);
    EXPECT_STREQ(Text("SummaryNotReported"), "niezgłoszone");
}

}  // namespace
}  // namespace host
