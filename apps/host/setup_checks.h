// An operation's settings made ready for the driver, and what stands in the way of running it:
// each finding one line saying what is wrong and what to do.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "parameters.h"
#include "prepare.h"
#include "session.h"

namespace host {

struct OperationSetup {
    std::vector<ParameterDef> catalogue;
    std::map<std::string, ParameterValue> values;
    std::string exchange;       // UTF-8 directory, ends with the separator
    std::string exchangeWhere;  // "FILE:LINE: " of the exchange setting, or empty
    std::string driverDir;      // DibalKatalogDrv as a UTF-8 directory, or empty
    SessionData data;           // what the driver's callbacks answer
};

enum class CheckDepth {
    Run,       // what would make the operation fail or do harm
    Thorough,  // also rights, the serial device and a directory the export would make
};

// Resolves the values and paths of `p` into `setup`. False when the values themselves are
// wrong (the one finding says why); otherwise the findings list what else stands in the way.
bool ResolveSetup(const Prepared& p, bool isExport, CheckDepth depth, OperationSetup& setup,
                  std::vector<std::string>& findings);

// Why the export file cannot be read, or empty when it can (or when it is no regular file,
// which the driver refuses with its own reason).
std::string ExportFileProblem(const std::string& path);

// Whether the port writes the records to a file only: there, records written and not sent are
// the whole of the job.
bool FileOnlyPort(const std::map<std::string, ParameterValue>& values);

// The export file's name in the exchange directory.
inline constexpr const char* kExportFileName = "kasa.exp";
inline constexpr const char* kResultFileName = "wynik.exp";

}  // namespace host
