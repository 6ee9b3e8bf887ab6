/*
 * Runs one driver operation from start to end. It opens a session with the resolved setup and
 * waits for a turn on the shared resource the driver names. For exports it first removes an old
 * result file. It then snapshots the watched directories, calls the driver, and passes the result
 * code, the session log and the written files to the caller's `conclude`. TakeTurn comes before
 * the snapshot and the call. `conclude` runs while the ResourceLock still lives in
 * ExecuteOperation's scope.
 */
#include "operation.h"

#include <filesystem>

#include "commands.h"
#include "files.h"
#include "host_texts.h"
#include "hostos.h"
#include "report.h"
#include "resource_lock.h"
#include "run_outcome.h"

namespace host {
namespace {

// Operations on one shared resource take turns, as in the back office. False when the wait was
// stopped, with `status` telling by what.
bool TakeTurn(const DriverApi& api, Session& session, const Deadline& deadline, std::FILE* out,
              ResourceLock& turn, int& status) {
    char resource[TARGODLL_BUFSIZE] = {};
    // The driver names the resource through the session's next operation context, and Buffer reads
    // the name up to the terminator.
    api.SerKasNazwaZasobuDzielonego(session.Handle(), session.NextOperationContext(), resource);
    const std::string name = Buffer(resource);
    // Take gets two callbacks: the first prints the waiting message and flushes it so it shows at
    // once, the second ends the wait on an interrupt or a passed deadline.
    const bool ourTurn = turn.Take(
        name,
        [&] {
            std::fprintf(out, Text("WaitingForTurn"), Show(name, "").c_str());
            std::fflush(out);
        },
        [&] { return InterruptRequested() || deadline.Passed(); });
    if (ourTurn) return true;
    Report("skalnix-host: %s", Formatted(Text("StoppedWaiting"), Show(name, "").c_str()).c_str());
    // When both an interrupt and the deadline apply, the interrupt decides the status.
    status = InterruptRequested() ? StoppedStatus() : kExitTimedOut;
    return false;
}

}  // namespace

// Any other code, such as a raw number given to the op command, is named OpOther.
const char* OperationName(int code) {
    switch (code) {
        case TARGO_OP_CONNECTION_TEST: return Text("OpConnectionTest");
        case TARGO_OP_EXPORT: return Text("OpExport");
        case TARGO_OP_AUTO_EXPORT: return Text("OpAutoExport");
        case TARGO_OP_ADDITIONAL_FUNCTION: return Text("OpFunction");
        default: return Text("OpOther");
    }
}

int ExecuteOperation(const DriverApi& api, const OperationSetup& setup, OperationWindow& window,
                     const Deadline& deadline, int code, int flags, bool refuseSave,
                     std::FILE* out,
                     const std::function<int(const ExecutedOperation&)>& conclude) {
    // The setup's data is copied, so this run's refuseSave and deadline never change `setup`;
    // `deadline` outlives the session, which holds only its address.
    SessionData data = setup.data;
    data.refuseSave = refuseSave;
    data.deadline = &deadline;
    Session session(api, std::move(data), &window);
    if (!session.Registered()) {
        Report("skalnix-host: %s", Text("NotRegistered"));
        return kExitNoDriver;
    }
    // Installed before the wait, because TakeTurn's stop callback asks InterruptRequested.
    InstallInterruptHandler();
    ResourceLock turn;
    // `status` starts at kExitOk and TakeTurn sets it only when the wait was stopped.
    if (int status = kExitOk; !TakeTurn(api, session, deadline, out, turn, status)) return status;
    if (code == TARGO_OP_EXPORT || code == TARGO_OP_AUTO_EXPORT) {
        // The summary must describe this export, never an earlier one: a result file that
        // cannot go would be taken for this export's.
        std::error_code ec;
        // With the error_code form, an absent file sets no error; only an existing file that
        // cannot go stops the export. The exchange path is joined directly with the file name.
        std::filesystem::remove(setup.exchange + kResultFileName, ec);
        if (ec) {
            Report("skalnix-host: %s", Formatted(Text("StaleResult"), setup.exchange.c_str(),
                                                 ec.message().c_str()).c_str());
            return kExitNoDriver;
        }
    }
    std::vector<std::string> watched{setup.exchange};
    // The driver directory is watched too unless it is empty or the exchange directory itself, so
    // one directory is not listed twice.
    if (!setup.driverDir.empty() && setup.driverDir != setup.exchange)
        watched.push_back(setup.driverDir);
    // Taken before the call, so Written() afterwards lists only what the operation created or
    // changed.
    const FileSnapshot files(watched);

    std::fprintf(out, Text("OpStarted"), OperationName(code), code, flags);
    std::fflush(out);
    ExecutedOperation done;
    int sessionHandle = 0;
    char sessionText[TARGODLL_BUFSIZE] = {};
    done.result = api.SerKasOperacja(session.Handle(), session.NextOperationContext(),
                                     &sessionHandle, sessionText, code, flags);
    // The window is finished whatever the driver returned.
    window.Finish();
    if (done.result != 0) std::fprintf(out, Text("ResultCode"), done.result);
    done.log = session.Log();
    done.written = files.Written();
    // `conclude`'s status is the run's; `turn` is destroyed only after it returns, so the shared
    // resource stays held while the files are read.
    return conclude(done);
}

}  // namespace host
