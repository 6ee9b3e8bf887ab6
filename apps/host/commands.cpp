/*
 * Runs one driver operation for the export, test, function, op and demo commands and records what
 * it came to. RunOperation stamps the start time and lets RunRecorded prepare the driver, resolve
 * the setup, optionally make a dry-run scratch copy and execute the operation inside an
 * OperationWindow. The window's completion callback, Conclude, prints the summary or outcome and
 * chooses the exit status. Afterwards, except for demo, RunOperation fills the JournalEntry,
 * appends the journal line and writes the JSON summary; RunRecord gathers what the journal needs
 * and Outcome what the JSON needs.
 */
#include "commands.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "host_texts.h"
#include "hostos.h"
#include "operation.h"
#include "prepare.h"
#include "report.h"
#include "run_outcome.h"
#include "scratch.h"
#include "summary_json.h"

#ifndef SKALNIX_VERSION
#  define SKALNIX_VERSION "unknown"
#endif

namespace host {
namespace {

// What a run came to beyond its status, for the journal and the JSON summary.
struct Outcome {
    // Set only for exports, so the JSON report carries a summary only when one was made.
    bool summarised = false;
    ExportSummary summary;
    UnreadableLine unreadable;
    std::string exportFile;
    std::string scratchDir;  // a dry run's
};

// With the JSON summary on standard output, everything else goes to standard error.
std::FILE* HumanOutput(const Options& o) { return o.jsonPath == "-" ? stderr : stdout; }

void PrintSaveAnswer(std::FILE* out, const SessionLog& log) {
    // No save request at all is told apart from a refused one; otherwise only the last answer
    // counts.
    if (log.saveRequests == 0)
        std::fputs(Text("SaveNotRequested"), out);
    else if (log.lastSaveAnswer)
        std::fputs(Text("SaveStored"), out);
    else
        std::fputs(Text("SaveRefused"), out);
}

void PrintDriverOutcome(std::FILE* out, int code, int flags, const OperationWindow& window) {
    std::fputs(Text("OutcomeTitle"), out);
    std::string what = OperationName(code);
    // Additional functions differ only by their flags, so the number is appended to the name.
    if (code == TARGO_OP_ADDITIONAL_FUNCTION) what += " " + std::to_string(flags);
    if (window.ErrorLines() > 0)
        std::fprintf(out, Text("OutcomeFailed"), what.c_str(), window.ErrorLines());
    else
        std::fprintf(out, Text("OutcomeNoErrors"), what.c_str());
    if (!window.Lines().empty()) {
        const WindowLine& last = window.Lines().back();
        std::fprintf(out, Text("OutcomeLastMessage"), last.text.c_str(),
                     last.status.empty() ? "" : " ", last.status.c_str());
    }
}

void PrintFilesWritten(std::FILE* out, const std::vector<std::string>& written) {
    if (written.empty()) {
        std::fputs(Text("FilesWrittenNone"), out);
        return;
    }
    std::fputs(Text("FilesWritten"), out);
    for (const auto& f : written) std::fprintf(out, "    %s\n", f.c_str());
}

void CountInJournal(JournalEntry& e, const ExportSummary& s) {
    e.counted = true;
    e.goods = s.goodsInExport;
    e.sent = static_cast<long long>(s.sent.count);
    e.written = static_cast<long long>(s.written.count);
    e.withoutRecord = static_cast<long long>(s.withoutRecord.count);
    e.keptBack = static_cast<long long>(s.keptBack);
    // notReported.count includes the kept-back goods, which are subtracted so the two journal
    // fields do not count the same goods twice, e.g. 5 not reported with 2 kept back gives
    // keptBack 2 and notReported 3.
    e.notReported = static_cast<long long>(s.notReported.count - s.keptBack);
}

// Everything one run of the driver needs to tell its outcome.
struct RunContext {
    // Holds references only, so it must not outlive the RunRecorded locals it points at.
    const Options& o;
    int code, flags;
    const Prepared& p;
    const OperationSetup& setup;
    const OperationWindow& window;
    const Deadline& deadline;
    std::FILE* out;
};

// What the operation came to: its summary or outcome lines, and the status.
int Conclude(const RunContext& c, const ExecutedOperation& done, RunRecord& record,
             Outcome& outcome) {
    // Each error line overwrites the one before, so the record keeps the last one, with its status
    // appended after a space.
    for (const WindowLine& line : c.window.Lines())
        if (line.kind == TARGO_MSG_ERROR)
            record.driverError = line.text + (line.status.empty() ? "" : " " + line.status);
    const bool isExport = c.code == TARGO_OP_EXPORT || c.code == TARGO_OP_AUTO_EXPORT;
    const Translations* translations = c.p.hasTranslations ? &c.p.translations : nullptr;
    if (isExport) {
        outcome.summary = SummariseExport(c.setup.exchange, c.setup.driverDir, c.setup.values,
                                          c.window, !c.o.jsonPath.empty());
        outcome.summarised = true;
        PrintSummary(c.out, outcome.summary);
        CountInJournal(record.entry, outcome.summary);
        PrintSaveAnswer(c.out, done.log);
    } else {
        PrintDriverOutcome(c.out, c.code, c.flags, c.window);
    }
    PrintFilesWritten(c.out, done.written);
    if (!outcome.scratchDir.empty())
        std::fprintf(c.out, Text("DryRunDone"), outcome.scratchDir.c_str(), kResultFileName);
    std::fflush(c.out);
    // Outcome lines are printed before the status is chosen, so a stopped, timed-out or failed run
    // still shows what it did; the order of the checks sets the precedence: interruption, then
    // timeout, then error lines.
    if (InterruptRequested()) {
        Report("skalnix-host: %s", Formatted(Text("StoppedBy"), StopName()).c_str());
        return StoppedStatus();
    }
    if (done.log.timedOut) {
        Report("skalnix-host: %s",
               Formatted(Text("StoppedAfter"), c.deadline.Seconds(), OperationName(c.code),
                         done.log.waitingFor.empty() ? Text("NoMessageYet")
                                                     : done.log.waitingFor.c_str())
                   .c_str());
        return kExitTimedOut;
    }
    if (c.window.ErrorLines() > 0) {
        // Only an export's error is traced to a line of the export file.
        if (isExport)
            outcome.unreadable =
                ReportUnreadableLine(c.window, translations, outcome.exportFile);
        return kExitErrorLines;
    }
    if (c.code == TARGO_OP_CONNECTION_TEST && NoConnectionTest(c.window, translations)) {
        std::fputs(Text("NoConnectionTest"), c.out);
        return kExitNoConnectionTest;
    }
    // An export with no error lines can still end with kExitIncomplete when WarnIfIncomplete
    // reports goods that did not reach it.
    if (isExport && WarnIfIncomplete(outcome.summary, FileOnlyPort(c.setup.values)))
        return kExitIncomplete;
    return kExitOk;
}

// One operation run; `record` and `outcome` gather what the journal and the JSON tell of it.
int RunRecorded(const Options& o, int code, int flags, RunRecord& record, Outcome& outcome) {
    Prepared p;
    if (const int rc = Prepare(o, p, &record); rc != kExitOk) return rc;
    const bool isExport = code == TARGO_OP_EXPORT || code == TARGO_OP_AUTO_EXPORT;
    OperationSetup setup;
    std::vector<std::string> findings;
    // Checked at Run depth; any finding stops the run with a usage status, and only the first
    // finding is reported.
    ResolveSetup(p, isExport, CheckDepth::Run, setup, findings);
    if (!findings.empty()) {
        Report("skalnix-host: %s\n", findings.front().c_str());
        return kExitUsage;
    }
    // The file the driver reads, as the user knows it; a dry run reads a copy of it.
    outcome.exportFile = setup.exchange + kExportFileName;
    if (o.dryRun) {
        std::string error;
        if (!PrepareDryRun(setup, outcome.scratchDir, error)) {
            Report("skalnix-host: %s\n",
                   Formatted(Text("DryRunScratchFailed"), error.c_str()).c_str());
            return kExitUsage;
        }
    }
    std::FILE* out = HumanOutput(o);
    const char* term = std::getenv("TERM");
    // Live terminal output is used only for stdout on a terminal whose TERM is not "dumb";
    // NO_COLOR, when set, turns off only the colour.
    const bool terminal = out == stdout && StdoutIsTerminal() &&
                          !(term && std::string(term) == "dumb");
    const int columns = terminal ? TerminalWidth() : 80;
    const bool color = terminal && std::getenv("NO_COLOR") == nullptr;
    // On a terminal the line width is one less than the column count, capped at 100, e.g. 120
    // columns gives 100 and 60 gives 59; otherwise it is 80.
    OperationWindow window(out, terminal, color, terminal ? std::min(columns - 1, 100) : 80,
                           columns);
    // A file or pipe is read later: each stage line says when it was written.
    if (!terminal) window.StampLines([] { return IsoLocalTime(std::time(nullptr)).substr(11, 8); });
    const Deadline deadline(o.timeoutSeconds);
    const RunContext context{o, code, flags, p, setup, window, deadline, out};
    return ExecuteOperation(p.driver.Api(), setup, window, deadline, code, flags, o.refuseSave,
                            out, [&](const ExecutedOperation& done) {
                                return Conclude(context, done, record, outcome);
                            });
}

// Rebuilds the command as typed for the journal, e.g. "op 7" or "export --auto --dry-run".
std::string JournalCommand(const Options& o) {
    std::string command = CommandWord(o.command);
    if (o.autoExport) command += " --auto";
    if (o.dryRun) command += " --dry-run";
    if (o.command == Command::Function || o.command == Command::Op)
        command += " " + std::to_string(o.number);
    return command;
}

}  // namespace

int RunOperation(const Options& o, int code, int flags) {
    RunRecord record;
    Outcome outcome;
    record.entry.start = std::time(nullptr);
    // Cleared first so that LastReport afterwards holds only this run's report, which the journal
    // prefers over the driver's error line.
    ClearLastReport();
    const int status = RunRecorded(o, code, flags, record, outcome);
    // The demo's scratch run keeps no journal.
    if (o.command == Command::Demo) return status;
    JournalEntry& e = record.entry;
    e.end = std::time(nullptr);
    e.command = JournalCommand(o);
    e.status = status;
    if (!o.configPath.empty()) e.config = AbsolutePath(o.configPath);
    e.version = SKALNIX_VERSION;
    e.error = !LastReport().empty() ? LastReport() : record.driverError;
    std::string error;
    // A journal or summary that cannot be written is told, but the run's status stays the
    // run's.
    if (!record.journal.empty() &&
        !AppendJournalLine(record.journal, FormatJournalLine(e), kJournalBound, error))
        std::fprintf(stderr, "skalnix-host: %s",
                     Formatted(Text("JournalWarning"), error.c_str()).c_str());
    if (!o.jsonPath.empty()) {
        RunReport report;
        report.entry = e;
        // The JSON repeats the journal entry's fields and has a null summary for runs that made
        // none.
        report.summary = outcome.summarised ? &outcome.summary : nullptr;
        report.unreadable = outcome.unreadable;
        report.exportFile = outcome.exportFile;
        report.dryRun = o.dryRun;
        report.scratchDir = outcome.scratchDir;
        if (!WriteJsonFile(o.jsonPath, SummaryJson(report), error))
            std::fprintf(stderr, "skalnix-host: %s",
                     Formatted(Text("JournalWarning"), error.c_str()).c_str());
    }
    return status;
}

}  // namespace host
