// The run journal: one line for every export, test, function or op run, so that an unattended
// night can be checked in the morning and by a monitoring script. A line is tab-separated
// NAME=VALUE fields in a fixed order:
//
//   start end command status config exchange driver version
//   goods sent written without_record kept_back not_reported error
//
// Times are local ISO 8601 with the offset; counts are "-" where the run made no summary.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace host {

// What one run leaves in the journal (UTF-8 texts).
struct JournalEntry {
    std::time_t start = 0, end = 0;
    std::string command;       // as given: "export --auto", "function 0", "op -3"
    int status = 0;            // the program's exit status
    std::string config;        // the configuration file, empty without one
    std::string exchange;      // the exchange directory, empty when not known
    std::string driver;        // the driver library's path
    std::string version;       // the release of the host and the driver it ships with
    bool counted = false;      // an export summary was made
    long long goods = 0, sent = 0, written = 0, withoutRecord = 0, keptBack = 0,
              notReported = 0;
    std::string error;         // the last error line, empty when there was none
};

// Journals grow up to this size; the next line then starts a new one beside the previous
// generation (PATH.1).
constexpr std::uintmax_t kJournalBound = 1024 * 1024;

// The journal's file name in the exchange directory when no setting moves it.
constexpr const char* kJournalName = "skalnix-host.journal";

// "2026-12-12T14:03:05+01:00" in local time.
std::string IsoLocalTime(std::time_t when);

// The entry as one line, ending with "\n"; tabs and line breaks in values become spaces.
std::string FormatJournalLine(const JournalEntry& entry);

// Appends `line` to the journal at `path` in one write under an exclusive lock, so that hosts
// running at once never tear or lose a line. When the file has reached `bound`, it becomes
// PATH.1 (replacing an older one) under the same lock and the line starts a new file.
bool AppendJournalLine(const std::string& path, const std::string& line, std::uintmax_t bound,
                       std::string& error);

}  // namespace host
