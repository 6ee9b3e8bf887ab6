// Scratch directories: the demo's, and the dry run's copy of an export.
#pragma once

#include <string>

#include "setup_checks.h"

namespace host {

// A new directory "PREFIX-NUMBER" under the system's temporary directory; "" when none could
// be made.
std::string MakeScratchDir(const std::string& prefix);

// Points the export of `setup` at a new scratch directory: a copy of the export file as the
// exchange directory (exchange/) and a records directory (records/) written to a file only, so
// that DibalCom is not started and the real result file is left alone. `scratchDir` names it.
bool PrepareDryRun(OperationSetup& setup, std::string& scratchDir, std::string& error);

}  // namespace host
