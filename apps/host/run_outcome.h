// What an operation came to: the export's summary, the lines that explain it, and the status.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "parameters.h"
#include "session.h"
#include "summary.h"
#include "translations.h"
#include "unreadable_line.h"
#include "window.h"

namespace host {

// Summarises the export from the files in `exchange` and `driverDir`; `listAll` keeps every
// goods of each group, not only the first few the printed summary names.
ExportSummary SummariseExport(const std::string& exchange, const std::string& driverDir,
                              const std::map<std::string, ParameterValue>& values,
                              const OperationWindow& window, bool listAll);

// One line naming the file, line, field and goods of an unreadable goods line.
std::string DescribeUnreadableLine(const UnreadableLine& u, const std::string& exportFile);

// Tells on standard error which goods line ended the export, when one did.
UnreadableLine ReportUnreadableLine(const OperationWindow& window,
                                    const Translations* translations,
                                    const std::string& exportFile);

// An export that ended without error lines still leaves goods off the scale when they were
// kept back or never reported, or when their records wait unsent where DibalCom should have
// sent them. Tells so on standard error; true when it did.
bool WarnIfIncomplete(const ExportSummary& s, bool fileOnly);

// Whether the driver's only answer to the connection test is that the series has none.
bool NoConnectionTest(const OperationWindow& window, const Translations* translations);

// The status of a run stopped by a signal, as shells report a program the signal ended, and
// how the stop came ("by SIGTERM").
int StoppedStatus();
const char* StopName();

}  // namespace host
