/*
 * Turns the files and driver window an operation leaves into what the host tells the user.
 * SummariseExport gathers paths and series flags into a SummaryInput for Summarise.
 * ReportUnreadableLine and WarnIfIncomplete write their findings through Report, so LastReport
 * keeps their last line. NoConnectionTest recognises the driver's single info line about a missing
 * connection test. StoppedStatus and StopName map the signal InterruptSignal gives to an exit
 * status and a stop text.
 */
#include "run_outcome.h"

#include <csignal>
#include <cstdint>
#include <filesystem>

#include "commands.h"
#include "host_texts.h"
#include "hostos.h"
#include "report.h"
#include "setup_checks.h"
#include "targodll.h"

namespace host {
namespace {

// A text from a file, safe to show: control characters become '?'.
std::string Printable(std::string s) {
    // Bytes are tested as unsigned so that UTF-8 and Windows-1250 bytes above 0x7F pass unchanged;
    // only C0 controls and DEL become '?'.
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
    // The one error_code is reused by every check; on an error is_regular_file answers false, so
    // the file counts as absent.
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
    // A missing DibalSeria counts as neither series M nor one line per goods.
    const std::string s = series == values.end() ? "" : series->second.value;
    in.seriesM = s == "2" || s == "M";
    // Positions 0 to 2 or the letters A, K and M give one line per goods; L, H, H2 and positions 3
    // to 5 do not.
    in.oneLinePerGoods = in.seriesM || s == "0" || s == "1" || s == "A" || s == "K";
    in.window = &window.Lines();
    // Otherwise listLimit keeps SummaryInput's own default.
    if (listAll) in.listLimit = SIZE_MAX;
    return Summarise(in);
}

std::string DescribeUnreadableLine(const UnreadableLine& u, const std::string& exportFile) {
    char field[64] = "";
    // field stays empty when the line names no field (0 or less), so the format's field part reads
    // as nothing.
    if (u.field > 0) std::snprintf(field, sizeof field, Text("UnreadableField"), u.field);
    std::string goods;
    if (!u.plu.empty() || !u.code.empty()) {
        char buf[700];
        std::snprintf(buf, sizeof buf, Text("UnreadableGoods"),
                      u.plu.empty() ? "?" : Printable(u.plu).c_str(),
                      u.code.empty() ? "?" : Printable(u.code).c_str());
        goods = buf;
    }
    char line[3000];
    std::snprintf(line, sizeof line, Text("UnreadableLine"), exportFile.c_str(), u.line, field,
                  goods.c_str(), u.message.c_str());
    return line;
}

UnreadableLine ReportUnreadableLine(const OperationWindow& window,
                                    const Translations* translations,
                                    const std::string& exportFile) {
    UnreadableLine u = FindUnreadableLine(window.Lines(), translations, exportFile);
    // A line of 0 means no unreadable line was found; u is returned either way.
    if (u.line != 0) Report("skalnix-host: %s\n", DescribeUnreadableLine(u, exportFile).c_str());
    return u;
}

bool WarnIfIncomplete(const ExportSummary& s, bool fileOnly) {
    // With a file-only port, records written and not sent are the whole job, so they count as
    // unsent only otherwise.
    const size_t unsent = fileOnly ? 0 : s.written.count;
    bool incomplete = false;
    if (s.notReported.count > 0 || unsent > 0) {
        Report("skalnix-host: %s",
               Formatted(Text("Incomplete"), s.notReported.count, unsent).c_str());
        incomplete = true;
    }
    // Only when every goods lacks a record: 12 goods and 12 without a record give NoneForScale; an
    // export with no goods skips this.
    if (s.goodsInExport > 0 && s.withoutRecord.count == static_cast<size_t>(s.goodsInExport)) {
        Report("skalnix-host: %s", Formatted(Text("NoneForScale"), s.goodsInExport).c_str());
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
    // Only a window holding exactly this one info line counts; any other answer means the driver
    // did test.
    if (lines.size() != 1 || lines[0].kind != TARGO_MSG_INFO) return false;
    // The built-in text is compared byte for byte; the translated one only when the translation
    // supplies it.
    return lines[0].text == "Waga nie obsługuje testu połączenia!" ||
           (!translated.empty() && lines[0].text == translated);
}

int StoppedStatus() {
    // Any signal other than SIGTERM and SIGHUP, SIGINT among them, counts as an interrupt.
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
        // On Windows a SIGTERM is named as Ctrl+Break.
        case SIGTERM: return Text("StopCtrlBreak");
#else
        case SIGTERM: return Text("StopSigterm");
#endif
#if defined(SIGHUP)
        case SIGHUP: return Text("StopSighup");
#endif
        default: return Text("StopCtrlC");
    }
}

}  // namespace host
