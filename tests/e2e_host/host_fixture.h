// The fixture of the whole-process tests of skalnix-host: each test in a fresh directory holding
// exchange/kasa.exp, dibalcom/dibalcom.exe and the example configurations, and the readers of
// what a run leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"

namespace e2e_host {

namespace fs = std::filesystem;

// The status of `test`: the scale series the examples configure has no connection test.
constexpr int kNoConnectionTest = 5;

inline const std::string kExamples = SKALNIX_EXAMPLES_DIR;

using e2e::ReadFile;

class HostProcess : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) /
               ("skalnix_host_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "exchange");
        fs::create_directories(dir_ / "dibalcom");
        fs::copy_file(kExamples + "/kasa.exp", dir_ / "exchange" / "kasa.exp");
        fs::copy_file(SKALNIX_DIBALCOM_EXE, dir_ / "dibalcom" / "dibalcom.exe");
        // The examples' relative paths are taken from the file's directory: a copy beside
        // exchange/ and dibalcom/ finds them.
        for (const char* ini : {"file-export.ini", "serial-export.ini"})
            fs::copy_file(kExamples + "/" + ini, dir_ / ini);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    std::string Example(const std::string& ini) const { return (dir_ / ini).string(); }

    // The file-export example without its weighted-code templates: its weighted goods are
    // kept back for want of a template.
    fs::path ConfigWithoutTemplates() const {
        std::istringstream example(ReadFile(Example("file-export.ini")));
        const fs::path ini = dir_ / "no-templates.ini";
        std::ofstream config(ini);
        for (std::string line; std::getline(example, line);)
            if (line.rfind("templates", 0) != 0) config << line << "\n";
        return ini;
    }

    e2e::RunResult Host(std::vector<std::string> args, e2e::RunRequest request = {}) {
        request.args = {SKALNIX_HOST_EXE};
        request.args.insert(request.args.end(), args.begin(), args.end());
        if (request.workDir.empty()) request.workDir = dir_.string();
        return e2e::Run(request);
    }

    fs::path dir_;
};

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

inline const char* const kJournalKeys[] = {"start",   "end",      "command", "status",
                                    "config",  "exchange", "driver",  "version",
                                    "goods",   "sent",     "written", "without_record",
                                    "kept_back", "not_reported", "error"};

// The lines of a journal, each split into its fields; a line that is not whole (its fields
// not the journal's, in their order) fails the test.
inline std::vector<std::map<std::string, std::string>> JournalLines(const fs::path& path) {
    std::vector<std::map<std::string, std::string>> lines;
    const std::string text = ReadFile(path);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "a line was cut";
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::map<std::string, std::string> fields;
        std::istringstream parts(line);
        size_t index = 0;
        for (std::string part; std::getline(parts, part, '\t'); ++index) {
            const size_t eq = part.find('=');
            EXPECT_TRUE(index < std::size(kJournalKeys) && eq != std::string::npos &&
                        part.substr(0, eq) == kJournalKeys[index])
                << "field " << index << " of: " << line;
            if (eq != std::string::npos) fields[part.substr(0, eq)] = part.substr(eq + 1);
        }
        EXPECT_EQ(index, std::size(kJournalKeys)) << line;
        lines.push_back(std::move(fields));
    }
    return lines;
}

inline bool IsIsoTime(const std::string& text) {
    static const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");
    return std::regex_match(text, iso);
}

// Output to a file or pipe without the time each stage line starts with ("05:41:02 ").
inline std::string Unstamped(const std::string& out) {
    static const std::regex stamp(R"((^|\n)\d\d:\d\d:\d\d )");
    return std::regex_replace(out, stamp, "$1");
}

}  // namespace e2e_host
