// The run's JSON summary: texts from the files and the system made valid JSON, every goods of a
// group listed, and the file put in place whole.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "summary_json.h"
#include "unique_temp_file.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Empty when the file is missing or unreadable.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(HostSummaryJson, TextsFromFilesAndTheSystemBecomeValidJsonStrings) {
    const struct {
        const char* what;
        std::string goodsName;  // Windows-1250, as kasa.exp holds it
        std::string config;     // a path as the system gives it
        const char* expected;
    } cases[] = {
        {"quote and backslash", "Ser \"Gouda\" 1\\2", "/a", "\"name\":\"Ser \\\"Gouda\\\" 1\\\\2\""},
        {"control characters", std::string("A\tB\x01", 4), "/a", "\"name\":\"A\\u0009B\\u0001\""},
        {"Polish letters from Windows-1250", "\xA3\xF3\xBF\xEA", "/a", "\"name\":\"Łóżę\""},
        {"a path that is not UTF-8", "x", "/ex\xFFport", "\"config\":\"/ex\xEF\xBF\xBDport\""},
        {"a cut UTF-8 sequence", "x", "/a\xC5", "\"config\":\"/a\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportSummary s;
        s.goodsInExport = 1;
        s.sent.count = 1;
        // The fourth field holds the name under test; the other fields are fixed.
        s.sent.first.push_back({"1", "10", "2101", c.goodsName, "DOD", ""});
        RunReport r;
        r.entry.command = "export";
        r.entry.config = c.config;
        r.summary = &s;
        const std::string json = SummaryJson(r);
        EXPECT_TRUE(Contains(json, c.expected)) << json;
        // No raw control byte is left in the text.
        for (char ch : json)
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 && ch != '\n') << json;
    }
}

// Twelve goods in one group must all appear. The fields the run never set, config and the
// unreadable line, must come out as null, not as empty strings.
TEST(HostSummaryJson, ListsEveryGoodsOfEachGroupAndNullsWhatTheRunLacks) {
    ExportSummary s;
    for (int plu = 1; plu <= 12; ++plu) {
        s.notReported.first.push_back({std::to_string(plu), "", "21", "T", "DOD", "why"});
        ++s.notReported.count;
    }
    RunReport r;
    r.entry.command = "export";
    r.summary = &s;
    const std::string json = SummaryJson(r);
    for (int plu = 1; plu <= 12; ++plu)
        EXPECT_TRUE(Contains(json, "{\"plu\":\"" + std::to_string(plu) + "\",")) << plu;
    EXPECT_TRUE(Contains(json, "\"not_reported\":{\"count\":12,")) << json;
    EXPECT_TRUE(Contains(json, "\"config\":null")) << json;
    EXPECT_TRUE(Contains(json, "\"unreadable_line\":null")) << json;
    EXPECT_TRUE(Contains(json, "\"schema_version\":1,")) << json;

    // A run with no export summary still gets a document, with "summary":null. An unreadable line
    // given only its number puts nulls for the field and the PLU.
    RunReport test;
    test.entry.command = "test";
    test.unreadable.line = 17;
    test.unreadable.message = "bad";
    test.exportFile = "/x/kasa.exp";
    const std::string noSummary = SummaryJson(test);
    EXPECT_TRUE(Contains(noSummary, "\"summary\":null")) << noSummary;
    EXPECT_TRUE(Contains(noSummary, "\"line\":17,\"field\":null,\"plu\":null")) << noSummary;
}

// A reader never sees half a summary, and a link planted at the summary's name is replaced,
// not written through.
TEST(HostSummaryJson, FileIsReplacedWholeAndALinkAtItsNameIsNotFollowed) {
    const fs::path target = UniqueTempFile("summary", ".json");
    const fs::path victim = UniqueTempFile("victim", ".txt");
    std::ofstream(victim) << "keep";
    fs::remove(target);
    // The summary's name is a symbolic link to another file. The write must replace the link with
    // a regular file and leave the linked file's "keep" untouched.
    fs::create_symlink(victim, target);
    std::string error;
    ASSERT_TRUE(WriteJsonFile(target.string(), "{\"a\":1}\n", error)) << error;
    EXPECT_EQ(ReadAll(victim), "keep");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadAll(target), "{\"a\":1}\n");
    // A second write over an existing regular file replaces its content whole.
    ASSERT_TRUE(WriteJsonFile(target.string(), "{}\n", error)) << error;
    EXPECT_EQ(ReadAll(target), "{}\n");
    // No temporary file with the ".tmp" name built from the target is left in the directory after
    // either write.
    for (const auto& entry : fs::directory_iterator(target.parent_path()))
        EXPECT_EQ(entry.path().string().find(target.string() + ".tmp"), std::string::npos);

    // The parent directory does not exist, so the write fails, and the error names the path that
    // could not be written.
    EXPECT_FALSE(WriteJsonFile((target.parent_path() / "no-such-dir" / "s.json").string(), "{}",
                               error));
    EXPECT_TRUE(Contains(error, "no-such-dir")) << error;
    fs::remove(target);
    fs::remove(victim);
}

}  // namespace
}  // namespace host
