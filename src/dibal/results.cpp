// The result check: which goods DibalCom left unmarked in dibal.exp, listed for the user,
// logged, and reflected in each goods' tr_ok.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dibal/catalogue.h"
#include "dibal/dibalcom_marks.h"
#include "dibal/export_plan.h"
#include "dibal/skalnixaction.h"
#include "exportdata/ksexpbuf.h"
#include "runtime/dttools.h"

namespace dibal {

bool Taken(const RecordReport& report, const PlannedGoods& goods) {
    const auto first = static_cast<std::size_t>(goods.firstLine);
    const std::size_t end = first + static_cast<std::size_t>(goods.lineCount);
    if (goods.firstLine < 0 || end > report.inPlace.size() || !report.marked[first]) return false;
    for (std::size_t line = first; line < end; ++line)
        if (!report.inPlace[line]) return false;
    return true;
}

std::vector<std::string> NotTaken(const KSExpBuf& buffer, const ExportPlan& plan,
                                  const RecordReport& report) {
    std::vector<std::string> keys;
    for (const PlannedGoods& goods : plan.sent)
        if (!Taken(report, goods)) keys.push_back(plan.KeyOf(buffer, goods));
    return keys;
}

void ApplyResults(KSExpBuf& buffer, const ExportPlan& plan, const RecordReport* report) {
    for (int row : plan.notForScale)
        buffer.SetTrOk(row, true);
    // The scale keeps one goods per code: goods that share code and name share the verdict.
    std::unordered_set<std::string> notTaken;
    if (report != nullptr)
        for (const std::string& key : NotTaken(buffer, plan, *report))
            notTaken.insert(key);
    for (const PlannedGoods& goods : plan.sent) {
        if (buffer.CzytajStatus(goods.row) == stNic)
            continue;
        buffer.SetTrOk(goods.row, notTaken.empty() || notTaken.count(plan.KeyOf(buffer, goods)) == 0);
    }
}

RecordReport ReadDibalComReport(const std::string& recordPath, const KSExpBuf& buffer,
                                const ExportPlan& plan) {
    std::vector<std::string_view> written;
    written.reserve(plan.sent.size());
    for (const PlannedGoods& goods : plan.sent) written.push_back(ExportPlan::TextOf(buffer, goods));
    return ReadRecordReport(recordPath, written);
}

}  // namespace dibal

void SkalnixAction::CheckResults(KSExpBuf& buffer, const dibal::ExportPlan& plan,
                                 const std::optional<dibal::RecordReport>& dibalComReport) {
    if (!dibalComReport) {
        dibal::ApplyResults(buffer, plan, nullptr);
        return;
    }
    std::vector<std::string> notTaken = dibal::NotTaken(buffer, plan, *dibalComReport);

    StartStage(DriverText("SkalnixASprawdzEMsgAdd", " - towary odrzucone przez dibalcom: "),
               stageCounter, 100);
    SetProgress(static_cast<int>(notTaken.size()));
    for (const std::string& key : notTaken)
        Message(msgError, "..." + key);

    const std::string header = DriverText("SkalnixASprawdzEheader", "Eksport danych z dnia ") +
                               DefaultDateTimeText(TdtTools::Now().Value()) +
                               DriverText("SprawdzEheaderdtDateTime", "\n\rTowary odrzucone:");

    StartStage(DriverText("SkalnixASprawdzEMsgAdd_00001", "Sprawdzam wyniki eksportu: "),
               stageCounter, 100);
    dibal::ApplyResults(buffer, plan, &*dibalComReport);
    // The count of goods judged, shown once: the check takes no time worth following, and a
    // window update per goods would cost the host a callback per goods for nothing.
    SetProgress(static_cast<int>(plan.sent.size()));
    SetStageType(stageDone);
    // The log lists the goods DibalCom did not take.
    RejectedList = std::move(notTaken);
    AppendToLog(header);
}
