#include "run_outcome.h"

#include <csignal>
#include <cstdint>
#include <filesystem>

#include "commands.h"
#include "hostos.h"
#include "report.h"
#include "run_texts.h"
#include "setup_checks.h"
#include "targodll.h"

namespace host {
namespace {

// A text from a file, safe to show: control characters become '?'.
std::string Printable(std::string s) {
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return s;
}

}  // namespace

ExportSummary SummariseExport(const std::string& exchange, const std::string& driverDir,
                              const std::map<std::string, ParameterValue>& values,
                              const OperationWindow& window, bool listAll) {
    SummaryInput in;
    // The files are read a block at a time: they reach hundreds of megabytes.
    std::error_code ec;
    in.kasaPath = exchange + kExportFileName;
    // A pipe would hold the summary forever, a device never end: neither is counted.
    if (!std::filesystem::is_regular_file(in.kasaPath, ec)) in.kasaPath.clear();
    in.wynikPath = exchange + kResultFileName;
    in.resultFound = std::filesystem::is_regular_file(in.wynikPath, ec);
    if (!driverDir.empty()) {
        in.recordsPath = driverDir + "dibal.exp";
        in.recordsFound = std::filesystem::is_regular_file(in.recordsPath, ec);
    }
    // The series by list position (A, K, M, L, H, H2) or as a letter.
    const auto series = values.find("DibalSeria");
    const std::string s = series == values.end() ? "" : series->second.value;
    in.seriesM = s == "2" || s == "M";
    in.oneLinePerGoods = in.seriesM || s == "0" || s == "1" || s == "A" || s == "K";
    in.window = &window.Lines();
    if (listAll) in.listLimit = SIZE_MAX;
    return Summarise(in);
}

std::string DescribeUnreadableLine(const UnreadableLine& u, const std::string& exportFile) {
    char field[64] = "";
    if (u.field > 0) std::snprintf(field, sizeof field, text::kUnreadableField, u.field);
    std::string goods;
    if (!u.plu.empty() || !u.code.empty()) {
        char buf[700];
        std::snprintf(buf, sizeof buf, text::kUnreadableGoods,
                      u.plu.empty() ? "?" : Printable(u.plu).c_str(),
                      u.code.empty() ? "?" : Printable(u.code).c_str());
        goods = buf;
    }
    char line[3000];
    std::snprintf(line, sizeof line, text::kUnreadableLine, exportFile.c_str(), u.line, field,
                  goods.c_str(), u.message.c_str());
    return line;
}

UnreadableLine ReportUnreadableLine(const OperationWindow& window,
                                    const Translations* translations,
                                    const std::string& exportFile) {
    UnreadableLine u = FindUnreadableLine(window.Lines(), translations, exportFile);
    if (u.line != 0) Report("skalnix-host: %s\n", DescribeUnreadableLine(u, exportFile).c_str());
    return u;
}

bool WarnIfIncomplete(const ExportSummary& s, bool fileOnly) {
    const size_t unsent = fileOnly ? 0 : s.written.count;
    bool incomplete = false;
    if (s.notReported.count > 0 || unsent > 0) {
        Report("skalnix-host: the export did not bring every goods to the scale: "
               "%zu not reported (kept back or lost), %zu written but not sent\n",
               s.notReported.count, unsent);
        incomplete = true;
    }
    if (s.goodsInExport > 0 && s.withoutRecord.count == static_cast<size_t>(s.goodsInExport)) {
        Report("skalnix-host: warning: none of the %d goods was for this scale: every "
               "goods reported was done without a record; check the scale-code settings "
               "(DibalKodyKD, DibalKodPocz, DibalKodKonc) and the templates\n",
               s.goodsInExport);
        incomplete = true;
    }
    return incomplete;
}

bool NoConnectionTest(const OperationWindow& window, const Translations* translations) {
    // The driver's own text for it, built in and as the run's translation gives it.
    std::string translated;
    if (translations)
        if (const std::string* t = translations->Find("skalnix_dbaction", "SkalnixATestConnMsgAdd"))
            translated = *t;
    const auto& lines = window.Lines();
    if (lines.size() != 1 || lines[0].kind != TARGO_MSG_INFO) return false;
    return lines[0].text == "Waga nie obsługuje testu połączenia!" ||
           (!translated.empty() && lines[0].text == translated);
}

int StoppedStatus() {
    switch (InterruptSignal()) {
        case SIGTERM: return kExitTerminated;
#if defined(SIGHUP)
        case SIGHUP: return kExitHungUp;
#endif
        default: return kExitInterrupted;
    }
}

const char* StopName() {
    switch (InterruptSignal()) {
#if defined(_WIN32)
        case SIGTERM: return "with Ctrl-Break";
#else
        case SIGTERM: return "by SIGTERM";
#endif
#if defined(SIGHUP)
        case SIGHUP: return "by SIGHUP";
#endif
        default: return "with Ctrl-C";
    }
}

}  // namespace host
