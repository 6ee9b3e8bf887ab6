// The run's summary as JSON for monitoring scripts. Its layout is docs/summary.schema.json;
// kSummarySchemaVersion changes whenever a field changes meaning or goes away.
#pragma once

#include <string>

#include "journal.h"
#include "summary.h"
#include "unreadable_line.h"

namespace host {

inline constexpr int kSummarySchemaVersion = 1;

struct RunReport {
    JournalEntry entry;                     // times, command, status, paths, error
    const ExportSummary* summary = nullptr; // null: the run made none
    UnreadableLine unreadable;              // line 0: none
    std::string exportFile;                 // the export file the summary read
    bool dryRun = false;
    std::string scratchDir;                 // where a dry run left its files
};

// The report as one JSON object, ending with a line break.
std::string SummaryJson(const RunReport& report);

// Writes `text` to `path` ("-": standard output). A file is made new under a temporary name
// beside it and renamed into place, so a reader never sees half of it.
bool WriteJsonFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace host
