// skalnix-host check: a configuration checked without exporting. The settings, directories,
// DibalCom's program and the serial port are looked at, and the goods of kasa.exp go through
// the driver itself in a dry run, so that the goods it would refuse are found by its own
// reading of them.
#include <cstdio>
#include <filesystem>

#include "commands.h"
#include "operation.h"
#include "hostos.h"
#include "prepare.h"
#include "report.h"
#include "run_outcome.h"
#include "host_texts.h"
#include "scratch.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// A copy of the export run in a scratch directory, its window kept out of sight; adds what it
// finds wrong with the goods to `findings`.
int CheckGoods(const Options& o, const Prepared& p, const OperationSetup& real,
               std::vector<std::string>& findings) {
    OperationSetup setup = real;
    std::string scratch, error;
    if (!PrepareDryRun(setup, scratch, error)) {
        findings.push_back(Formatted(Text("DryRunScratchFailed"), error.c_str()));
        return kExitOk;
    }
    // In the scratch directory: Windows makes tmpfile()'s file where a user may not write.
    std::FILE* hidden = std::fopen((fs::path(scratch) / "window.txt").string().c_str(), "w");
    if (!hidden) {
        findings.push_back(Formatted(Text("CheckNoWindowFile"), scratch.c_str()));
        std::error_code ec;
        fs::remove_all(scratch, ec);
        return kExitOk;
    }
    OperationWindow window(hidden, false, false, 80, 80);
    const Deadline deadline(o.timeoutSeconds);
    const std::string exportFile = real.exchange + kExportFileName;
    const Translations* translations = p.hasTranslations ? &p.translations : nullptr;
    const int status = ExecuteOperation(
        p.driver.Api(), setup, window, deadline, TARGO_OP_EXPORT, 0, false, hidden,
        [&](const ExecutedOperation& done) -> int {
            if (InterruptRequested()) return StoppedStatus();
            if (done.log.timedOut) {
                Report("skalnix-host: %s", Formatted(Text("CheckStopped"), deadline.Seconds()).c_str());
                return kExitTimedOut;
            }
            const ExportSummary s =
                SummariseExport(setup.exchange, setup.driverDir, setup.values, window, false);
            std::printf(Text("CheckGoods"), s.goodsInExport, s.notReported.count);
            const UnreadableLine u = FindUnreadableLine(window.Lines(), translations, exportFile);
            if (u.line != 0) {
                findings.push_back(DescribeUnreadableLine(u, exportFile));
            } else if (window.ErrorLines() > 0) {
                for (const WindowLine& line : window.Lines())
                    if (line.kind == TARGO_MSG_ERROR)
                        findings.push_back(Formatted(
                            Text("CheckExportWouldFail"),
                            (line.text + (line.status.empty() ? "" : " " + line.status)).c_str()));
            } else if (s.notReported.count > 0) {
                const GoodsRef* first = s.notReported.first.empty() ? nullptr
                                                                    : &s.notReported.first[0];
                findings.push_back(Formatted(
                    Text("GoodsKeptBack"), s.notReported.count, s.goodsInExport,
                    exportFile.c_str(),
                    first && !first->reason.empty() ? first->reason.c_str() : "?"));
            }
            if (s.goodsInExport > 0 &&
                s.withoutRecord.count == static_cast<size_t>(s.goodsInExport))
                findings.emplace_back(Text("NoGoodsForTheScale"));
            return kExitOk;
        });
    std::fclose(hidden);
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return status;
}

}  // namespace

int RunCheck(const Options& o) {
    Prepared p;
    if (const int rc = Prepare(o, p); rc != kExitOk) return rc;
    std::printf(Text("CheckHeading"),
                o.configPath.empty() ? Text("CheckCommandLine") : o.configPath.c_str());
    OperationSetup setup;
    std::vector<std::string> findings;
    const bool resolved = ResolveSetup(p, true, CheckDepth::Thorough, setup, findings);
    const std::string kasa = setup.exchange + kExportFileName;
    std::error_code ec;
    int status = kExitOk;
    if (resolved && fs::is_regular_file(kasa, ec) && ExportFileProblem(kasa).empty())
        status = CheckGoods(o, p, setup, findings);
    for (const std::string& finding : findings) std::printf(Text("CheckFinding"), finding.c_str());
    if (status != kExitOk) return status;
    if (findings.empty()) {
        std::fputs(Text("CheckClean"), stdout);
        return kExitOk;
    }
    std::printf(Text("CheckFindings"), findings.size());
    return kExitFindings;
}

}  // namespace host
