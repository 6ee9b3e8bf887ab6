// skalnix-host run as a scheduler runs it: no terminal, another working directory, stopped by
// SIGTERM at several moments, two at once. Each outcome is checked where a monitor reads it:
// the exit status, the journal line and the JSON summary against its schema; and no command
// is left pending for DibalCom.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "host_fixture.h"

using namespace e2e_host;

namespace {

const std::string kSchema = SKALNIX_SOURCE_DIR "/docs/summary.schema.json";

// The Python that has jsonschema: Debian's python3-jsonschema is the system interpreter's.
std::string SchemaPython() {
    for (const char* python : {"/usr/bin/python3", "/usr/local/bin/python3"}) {
        e2e::RunRequest probe;
        probe.args = {python, "-c", "import jsonschema"};
        probe.workDir = ::testing::TempDir();
        if (fs::exists(python) && e2e::Run(probe).exitCode == 0) return python;
    }
    return std::string();
}

// Empty when `json` is valid JSON that follows the summary's schema, else why not.
std::string SchemaErrors(const fs::path& json) {
    static const std::string python = SchemaPython();
    if (python.empty()) return "no python3 with jsonschema (scripts/setup.sh installs it)";
    e2e::RunRequest check;
    check.args = {python, "-c",
                  "import json, sys, jsonschema\n"
                  "schema = json.load(open(sys.argv[2]))\n"
                  "jsonschema.Draft202012Validator.check_schema(schema)\n"
                  "jsonschema.validate(json.load(open(sys.argv[1], encoding='utf-8')), schema,\n"
                  "    cls=jsonschema.Draft202012Validator)\n",
                  json.string(), kSchema};
    check.workDir = json.parent_path().string();
    const auto r = e2e::Run(check);
    return r.exitCode == 0 ? std::string() : r.err + r.out;
}

// The value of a top-level JSON field as written ("143", "\"export\"", "null").
std::string JsonField(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const size_t at = json.find(key);
    if (at == std::string::npos) return "(missing)";
    const size_t start = at + key.size();
    const size_t end = json.find_first_of(",}\n", start);
    return json.substr(start, end - start);
}

class Unattended : public HostProcess {
protected:
    void SetUp() override {
        HostProcess::SetUp();
        elsewhere_ = dir_ / "elsewhere";
        fs::create_directories(elsewhere_);
    }

    // A scheduler's machine set to English: the texts below are the English ones.
    e2e::RunResult Host(std::vector<std::string> args, e2e::RunRequest request = {}) {
        request.environment.insert(request.environment.begin(), "LANG=en_US.UTF-8");
        return HostProcess::Host(std::move(args), std::move(request));
    }

    // The host from another working directory, the summary as JSON to `json`.
    e2e::RunResult Scheduled(std::vector<std::string> args, const fs::path& json,
                             e2e::RunRequest request = {}, const fs::path& workDir = {}) {
        args.insert(args.end(), {"--json", json.string()});
        request.workDir = (workDir.empty() ? elsewhere_ : workDir).string();
        return Host(args, request);
    }

    fs::path Journal() const { return dir_ / "exchange" / "skalnix-host.journal"; }

    // The sample with the goods line of PLU 2 cut short after its name.
    std::string SampleWithAShortLine() const {
        std::string kasa = ReadFile(kExamples + "/kasa.exp");
        const size_t plu2 = kasa.find("PLU;2;");
        const size_t end = kasa.find("\r\n", plu2);
        const size_t cut = kasa.find(';', kasa.find(';', kasa.find(';', plu2 + 6) + 1) + 1);
        return kasa.substr(0, cut + 1) + ";;" + kasa.substr(end);
    }

    fs::path elsewhere_;
};

// Every outcome a night can have, as a monitor sees it.
TEST_F(Unattended, EachOutcomeHasItsStatusJournalLineAndJsonSummary) {
    const fs::path noTemplates = ConfigWithoutTemplates();
    const std::string serial = Example("serial-export.ini");
    const std::string file = Example("file-export.ini");
    const std::string sample = ReadFile(kExamples + "/kasa.exp");
    const fs::path command = dir_ / "dibalcom" / "rozkaz.txt";
    enum class Stop { None, AtCommand };
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string kasa;  // empty: none
        const char* standIn;
        Stop stop;
        int status;
        const char* summary;  // the JSON's "summary" starts so ("null" for none)
        const char* error;    // the journal's error starts so
    } cases[] = {
        {"every goods sent", {"export", "--config", serial}, sample, "", Stop::None, 0,
         "{\"result_found\":true,\"goods\":8", ""},
        {"goods kept back", {"export", "--config", noTemplates.string()}, sample, "", Stop::None,
         4, "{\"result_found\":true,\"goods\":8", "the export did not bring every goods"},
        {"an unreadable goods line", {"export", "--config", file}, SampleWithAShortLine(), "",
         Stop::None, 1, "{\"result_found\":false", "", },
        {"no kasa.exp", {"export", "--config", file}, "", "", Stop::None, 2, "null",
         "cannot read the export file"},
        {"--auto bounded by --timeout", {"export", "--auto", "--config", serial, "--timeout", "1"},
         sample, "never_take=1\nidle_exit_s=5\n", Stop::None, 124,
         "{\"result_found\":false", "stopped after 1 s (--timeout)"},
        {"SIGTERM while DibalCom holds the command", {"export", "--config", serial}, sample,
         "never_take=1\nidle_exit_s=5\n", Stop::AtCommand, 143, "{\"result_found\":false",
         "stopped by SIGTERM"},
        {"a test the series lacks", {"test", "--config", serial}, sample, "", Stop::None, 5,
         "null", ""},
        {"no driver", {"function", "0", "--config", serial, "--driver", "missing.so"}, sample, "",
         Stop::None, 3, "null", "missing.so"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Journal());
        fs::remove(dir_ / "exchange" / "kasa.exp");
        fs::remove(dir_ / "dibalcom" / "dibalcom.test");
        if (!c.kasa.empty()) std::ofstream(dir_ / "exchange" / "kasa.exp", std::ios::binary) << c.kasa;
        if (*c.standIn) std::ofstream(dir_ / "dibalcom" / "dibalcom.test") << c.standIn;
        e2e::RunRequest request;
        if (c.stop == Stop::AtCommand) {
            request.interruptWhen = [&] { return fs::exists(command); };
            request.interruptDelayMs = 300;
        }
        request.interruptSignal = SIGTERM;
        const fs::path json = dir_ / "night.json";
        fs::remove(json);
        const auto r = Scheduled(c.args, json, request);
        ASSERT_FALSE(r.timedOut) << r.out;
        EXPECT_EQ(r.exitCode, c.status) << r.out << r.err;

        const auto lines = JournalLines(Journal());
        ASSERT_EQ(lines.size(), 1u) << r.err;
        auto entry = lines[0];
        EXPECT_EQ(entry["status"], std::to_string(c.status));
        EXPECT_TRUE(Contains(entry["error"], c.error)) << entry["error"];

        EXPECT_EQ(SchemaErrors(json), "");
        const std::string summary = ReadFile(json);
        EXPECT_EQ(JsonField(summary, "status"), std::to_string(c.status)) << summary;
        EXPECT_EQ(summary.find(std::string("\"summary\":") + c.summary) != std::string::npos,
                  true)
            << summary;
        EXPECT_FALSE(fs::exists(command)) << "a command left pending for DibalCom";
        // Stage lines written to a file carry their time.
        if (r.out.find("operation -") != std::string::npos) {
            EXPECT_NE(Unstamped(r.out), r.out) << r.out;
        }
    }
}

// The unreadable line is named where the morning looks: standard error, the journal and the
// JSON, with the file, the line, the field and the goods.
TEST_F(Unattended, UnreadableGoodsLineIsNamedWithItsFileLineFieldAndGoods) {
    std::ofstream(dir_ / "exchange" / "kasa.exp", std::ios::binary) << SampleWithAShortLine();
    const fs::path json = dir_ / "night.json";
    const auto r = Scheduled({"export", "--config", Example("file-export.ini")}, json);
    ASSERT_EQ(r.exitCode, 1) << r.out << r.err;
    const std::string kasa = (dir_ / "exchange" / "kasa.exp").string();
    const std::string named = kasa + " line 11, field ";
    EXPECT_TRUE(Contains(r.err, named)) << r.err;
    EXPECT_TRUE(Contains(r.err, "(goods PLU 2, code 2101002000000)")) << r.err;
    auto entry = JournalLines(Journal()).at(0);
    EXPECT_EQ(entry["error"].rfind(named, 0), 0u) << entry["error"];
    const std::string summary = ReadFile(json);
    EXPECT_TRUE(Contains(summary, "\"line\":11,\"field\":")) << summary;
    EXPECT_TRUE(Contains(summary, "\"plu\":\"2\",\"code\":\"2101002000000\"")) << summary;
}

// A second host started while the first holds DibalCom waits its turn; SIGTERM ends the wait
// with its own status, journal line and summary, and the first host's run is left whole.
TEST_F(Unattended, SigtermWhileWaitingForTheTurnEndsTheSecondHostOnly) {
    std::ofstream(dir_ / "dibalcom" / "dibalcom.test") << "never_take=1\nidle_exit_s=5\n";
    const fs::path firstDir = dir_ / "first";
    fs::create_directories(firstDir);
    const std::string serial = Example("serial-export.ini");
    auto first = std::async(std::launch::async, [&] {
        return Scheduled({"export", "--config", serial, "--timeout", "4"}, dir_ / "first.json",
                         {}, firstDir);
    });
    e2e::RunRequest request;
    request.interruptWhen = [&] {
        return Contains(ReadFile(elsewhere_ / ".stdout"), "waiting for another operation");
    };
    request.interruptSignal = SIGTERM;
    // The second starts once the first has handed DibalCom its command.
    while (!fs::exists(dir_ / "dibalcom" / "rozkaz.txt") &&
           first.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    }
    const auto second = Scheduled({"export", "--config", serial}, dir_ / "second.json", request);
    const auto firstRun = first.get();
    ASSERT_FALSE(second.timedOut || firstRun.timedOut);
    EXPECT_EQ(second.exitCode, 143) << second.out << second.err;
    EXPECT_TRUE(Contains(second.err, "stopped while waiting for another operation")) << second.err;
    EXPECT_EQ(firstRun.exitCode, 124) << firstRun.out << firstRun.err;
    EXPECT_EQ(JsonField(ReadFile(dir_ / "second.json"), "status"), "143");
    EXPECT_EQ(JsonField(ReadFile(dir_ / "second.json"), "summary"), "null");
    EXPECT_EQ(SchemaErrors(dir_ / "second.json"), "");
    EXPECT_EQ(SchemaErrors(dir_ / "first.json"), "");
    std::vector<std::string> statuses;
    for (auto& line : JournalLines(Journal())) statuses.push_back(line["status"]);
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::vector<std::string>{"124", "143"}));
    EXPECT_FALSE(fs::exists(dir_ / "dibalcom" / "rozkaz.txt"));
}

// With --json -, standard output holds the JSON alone; the rest goes to standard error.
TEST_F(Unattended, JsonOnStandardOutputIsTheWholeOfIt) {
    const auto r = Host({"export", "--config", Example("file-export.ini"), "--json", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("{\"schema_version\":1,", 0), 0u) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '{'),
              std::count(r.out.begin(), r.out.end(), '}'));
    EXPECT_TRUE(Contains(r.err, "\nSummary\n")) << r.err;
    const fs::path json = dir_ / "stdout.json";
    std::ofstream(json, std::ios::binary) << r.out;
    EXPECT_EQ(SchemaErrors(json), "");
}

// A dry run prepares the records elsewhere and tells what the export would do, leaving the
// exchange and DibalCom directories as they were.
TEST_F(Unattended, DryRunLeavesTheResultAndDibalComAlone) {
    std::ofstream(dir_ / "exchange" / "wynik.exp", std::ios::binary) << "earlier\r\n";
    const fs::path json = dir_ / "dry.json";
    const auto r = Scheduled({"export", "--dry-run", "--config", Example("serial-export.ini")}, json);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(ReadFile(dir_ / "exchange" / "wynik.exp"), "earlier\r\n");
    for (const char* untouched : {"dibal.exp", "dibctrl.txt", "rozkaz.txt"})
        EXPECT_FALSE(fs::exists(dir_ / "dibalcom" / untouched)) << untouched;
    EXPECT_TRUE(Contains(r.out, "records written to dibal.exp, not sent (no DibalCom): 5\n"))
        << r.out;
    const std::string summary = ReadFile(json);
    EXPECT_EQ(SchemaErrors(json), "");
    EXPECT_EQ(JsonField(summary, "dry_run"), "true");
    std::string scratch = JsonField(summary, "scratch_dir");
    ASSERT_GE(scratch.size(), 2u) << summary;
    scratch = scratch.substr(1, scratch.size() - 2);
    EXPECT_TRUE(Contains(r.out, "dry run: the records are in " + scratch)) << r.out;
    EXPECT_TRUE(fs::exists(fs::path(scratch) / "records" / "dibal.exp"));
    EXPECT_EQ(JournalLines(Journal()).at(0)["command"], "export --dry-run");
    fs::remove_all(scratch);
}

// check finds what would go wrong at night, each finding in one line with what to do, and
// writes nothing where the export works.
TEST_F(Unattended, CheckFindsWhatTheNightWouldMeetAndWritesNothing) {
    const std::string serial = Example("serial-export.ini");
    const std::string sample = ReadFile(kExamples + "/kasa.exp");
    const std::string noTemplates = ConfigWithoutTemplates().string();
    // A device that is there for the port, unless a case says otherwise.
    const std::string device = "SKALNIX_COM1=/dev/null";
    const struct {
        const char* what;
        std::string config;
        std::vector<std::string> extra;
        std::string kasa;  // empty: none
        std::string environment;
        int status;
        std::string found;  // on standard output
    } cases[] = {
        {"a configuration ready to export", serial, {}, sample, device, 0,
         "kasa.exp: 8 goods lines, 0 the driver would keep back or not report\n"
         "no findings"},
        {"DibalCom's directory misspelt", serial, {"--set", "DibalKatalogDrv=dibalcon"}, sample,
         device, 6, "finding: --set: the DibalCom directory "},
        {"no kasa.exp", serial, {}, "", device, 6,
         "finding: " + Example("serial-export.ini") + ":"},
        {"a goods line the driver cannot read", serial, {}, SampleWithAShortLine(), device, 6,
         "kasa.exp line 11, field "},
        {"goods the driver would keep back", noTemplates, {}, sample, device, 6,
         "finding: the driver would keep back or not report 7 of the 8 goods"},
        {"no serial device behind the port", serial, {}, sample,
         "SKALNIX_COM1=" + (dir_ / "no-such-tty").string(), 6,
         "is the device " + (dir_ / "no-such-tty").string() + ", which does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir_ / "exchange" / "kasa.exp");
        if (!c.kasa.empty()) std::ofstream(dir_ / "exchange" / "kasa.exp", std::ios::binary) << c.kasa;
        std::vector<std::string> args{"check", "--config", c.config};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        e2e::RunRequest request;
        request.workDir = elsewhere_.string();
        request.environment = {c.environment};
        const auto r = Host(args, request);
        EXPECT_EQ(r.exitCode, c.status) << r.out << r.err;
        EXPECT_TRUE(Contains(r.out, c.found)) << r.out;
        for (const auto& entry : fs::recursive_directory_iterator(dir_ / "dibalcom"))
            EXPECT_EQ(entry.path().filename(), "dibalcom.exe") << entry.path();
        for (const char* written : {"wynik.exp", "kasa.log", "ARCH2.EXP", "skalnix-host.journal"})
            EXPECT_FALSE(fs::exists(dir_ / "exchange" / written)) << written;
    }
}

}  // namespace
