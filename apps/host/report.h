// Messages to standard error, with the last one kept for the run journal.
#pragma once

#include <string>

namespace host {

// Writes a message to standard error and keeps its last line (without the program's name).
#if defined(__GNUC__) && !defined(_WIN32)
__attribute__((format(printf, 1, 2)))
#endif
void Report(const char* format, ...);

// The last line Report wrote since ClearLastReport, without "skalnix-host: ".
const std::string& LastReport();
void ClearLastReport();

}  // namespace host
