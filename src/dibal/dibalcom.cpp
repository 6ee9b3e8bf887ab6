// Running DibalCom: the record file, the program start, the command handshake through
// rozkaz.txt, following the transfer by the marks in dibal.exp, and the file replacement.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "dibal/catalogue.h"
#include "dibal/dibalcom_contract.h"
#include "dibal/dibalcom_marks.h"
#include "dibal/handed_files.h"
#include "dibal/skalnixaction.h"
#include "exportdata/ksexpbuf.h"
#include "platform/platform.h"
#include "runtime/exceptions.h"
#include "runtime/lgtools.h"

namespace {

bool IsMuxChannel(int channel) { return channel >= 1 && channel <= 8; }

// How long an automatic export waits for DibalCom to take one command.
constexpr int kAutoCommandLimitSeconds = 300;

}  // namespace

std::string SkalnixAction::DriverFile(const char* name) const { return Settings.DriverDir + name; }

std::optional<dibal::RecordReport> SkalnixAction::SendGoods(dibal::ExportPlan& plan,
                                                           const KSExpBuf& buffer) {
    TLStageScope stage(this, DriverText("SkalnixASendPluRMsgAdd", "Generowanie pliku eksportowego"),
                       stagePlain, 100);
    WriteRecordFile(plan);
    if (Settings.ConnectionType == dibal::Connection::FileOnly) return std::nullopt;
    StartStage(DriverText("SkalnixASendPluRMsgAdd_00001", "Uruchamiam DibalCom.exe:"),
               stagePlain, 100);
    RemoveStaleCommand();
    StartDibalCom();
    StartStage(CommandStage(DriverText("SkalnixASendPluRMsgAdd_00002", " -inicjalizuję DibalCom")),
               stageCounter, 100);
    Execute(dibal::kCommandInitialise);
    StartStage(CommandStage(DriverText("SkalnixASendPluRMsgAdd_00003",
                                       " -uruchamiam komunikację DibalCom")),
               stageCounter, 100);
    Execute(dibal::kCommandStartSending);
    StartStage(DriverText("SkalnixASendPluRMsgAdd_00004", " -DibalCom przesyła dane"),
               stagePercent, plan.ProgressUnits);
    WaitForTransfer(plan.ProgressUnits);
    StartStage(CommandStage(DriverText("SkalnixASendPluRMsgAdd_00005",
                                       " -zatrzymuję komunikację DibalCom")),
               stageCounter, 100);
    Execute(dibal::kCommandStopSending);
    if (Settings.ConnectionType == dibal::Connection::Serial && IsMuxChannel(Settings.MuxChannel)) {
        StartStage(CommandStage(DriverText("SkalnixASendPluRMsgAdd_00006",
                                           " -zatrzymuję program DibalCom")),
                   stagePlain, 100);
        Execute(dibal::kCommandQuit);
    } else if (Settings.ExitDibalCom) {
        StartStage(CommandStage(DriverText("SkalnixASendPluRMsgAdd_00007",
                                           " -zatrzymuję program DibalCom")),
                   stagePlain, 100);
        Execute(dibal::kCommandQuit);
    }
    // Read while this stage can still show a failure to read it.
    return dibal::ReadDibalComReport(DriverFile(dibal::kRecordFileName), buffer, plan);
}

std::string SkalnixAction::CommandStage(const std::string& caption) const {
    // Nobody watches an automatic export: its stage says how long a command may wait.
    if (!AutoExport) return caption;
    return caption + DriverText("SkalnixAAutoLimitMsgAdd", " (najdłużej s: ") +
           std::to_string(kAutoCommandLimitSeconds) + ")";
}

void SkalnixAction::WriteRecordFile(dibal::ExportPlan& plan) {
    // The lines went to a temporary file as the goods were planned: it now takes its name.
    const std::string target = DriverFile(dibal::kRecordFileName);
    try {
        RenFile(plan.FinishRecordFile(target), target);
    } catch (...) {
        plan.DiscardRecordFile();  // nothing half-written is left behind
        throw;
    }
    plan.RecordFileHandedOver();
}

void SkalnixAction::RemoveStaleCommand() {
    // A command an interrupted export left behind would be carried out by the DibalCom this
    // export starts, before the export's own first command.
    const std::string commandPath = DriverFile(dibal::kCommandFileName);
    if (platform::env().PathExists(commandPath) && !platform::env().DeleteFile(commandPath))
        throw Exception(DriverText("ARenFileExceptioAnsiStri", "Błąd usunięcia pliku ") +
                        commandPath);
}

void SkalnixAction::StartDibalCom() {
    const std::string program = DriverFile(dibal::kProgramFileName);
    if (!platform::env().FileExists(program))
        throw Exception(DriverText("UruchomDExceptioAnsiStri", "Brak sterownika ") + program);
    if (!platform::env().StartProgram(program, Settings.DriverDir, &dibalCom_))
        throw Exception(
            DriverText("SkalnixAUruchomDExceptio", "Nie powiodło się uruchomienie DibalCom!"));
}

void SkalnixAction::Execute(const std::string& command) {
    const std::string commandPath = DriverFile(dibal::kCommandFileName);
    dibal::HandOverText(commandPath, command + dibal::kCommandLineEnd);
    // A command DibalCom has not taken is taken back when the export stops or fails, so that
    // no DibalCom started later carries it out.
    bool taken = false;
    pendingCommand_ = command.substr(0, command.find_first_of("\r\n"));
    try {
        taken = WaitForFile(commandPath, true);
    } catch (...) {
        pendingCommand_.clear();
        static_cast<void>(platform::env().DeleteFile(commandPath));  // the failure goes on as it is
        throw;
    }
    pendingCommand_.clear();
    if (!taken) {
        static_cast<void>(platform::env().DeleteFile(commandPath));  // the stop is what is reported
        throw Exception(DriverText("SkalnixAExecuteExceptio", "Wyjście na życzenie użytkownika."));
    }
}

bool SkalnixAction::WaitForFile(const std::string& path, bool untilGone) {
    int pollsSinceEnd = 0;
    for (int seconds = 1;; ++seconds) {
        if (platform::env().PathExists(path) != untilGone) {
            SetStageType(stageDone);
            return true;
        }
        if (!pendingCommand_.empty()) {
            CheckDibalComAlive(pollsSinceEnd);
            // Nobody watches an automatic export: a DibalCom that runs but takes no command must
            // not hold it for ever.
            if (AutoExport && seconds > kAutoCommandLimitSeconds)
                throw Exception(DriverText("SkalnixAAutoLimitExceptio",
                                           "DibalCom nie przyjął polecenia w wyznaczonym czasie (s): ") +
                                std::to_string(kAutoCommandLimitSeconds) + " \"" +
                                pendingCommand_ + "\"");
        }
        CheckBreak();
        if (BreakRequested())
            return false;
        SetProgress(seconds);
        platform::env().SleepMs(1000);
    }
}

void SkalnixAction::CheckDibalComAlive(int& pollsSinceEnd) {
    // A DibalCom started while another one runs may end at once and leave the work to that
    // one: the command is given a few polls to be taken before the wait is given up.
    constexpr int kPollsForAnother = 5;
    if (!dibalCom_ || dibalCom_->Running()) return;
    if (++pollsSinceEnd <= kPollsForAnother) return;
    throw Exception(DriverText("SkalnixADibalComGoneExceptio",
                               "DibalCom zakończył pracę i nie przyjął polecenia ") +
                    "\"" + pendingCommand_ + "\"");
}

void SkalnixAction::WaitForTransfer(int expectedMarks) {
    // 0.000347223 of a day without a new mark ends the wait.
    constexpr std::int64_t kIdleLimitMicros = 30000067;
    platform::Env& os = platform::env();
    const std::string recordPath = DriverFile(dibal::kRecordFileName);
    int lastCount = 0;
    bool idleRunning = false;
    std::int64_t idleStart = 0;
    int pollsSinceEnd = 0;
    while (!BreakRequested()) {
        const std::vector<bool> marks = dibal::ReadMarksSoFar(recordPath);
        const int count = static_cast<int>(std::count(marks.begin(), marks.end(), true));
        SetProgress(count);
        if (count >= expectedMarks)
            return;
        // The DibalCom this export started has ended and no other one marks lines: nobody is
        // sending, so waiting out the idle time would only delay what the result check says.
        if (dibalCom_ && !dibalCom_->Running() && count == lastCount && ++pollsSinceEnd > 5)
            return;
        if (count != lastCount) {
            pollsSinceEnd = 0;
            lastCount = count;
            idleRunning = false;
        } else if (!idleRunning) {
            idleStart = os.NowMicros();
            idleRunning = true;
        } else if (os.NowMicros() - idleStart >= kIdleLimitMicros) {
            return;
        }
        os.SleepMs(1000);
    }
}

void SkalnixAction::RenFile(const std::string& from, const std::string& to) {
    dibal::MoveIntoPlace(from, to);
}
