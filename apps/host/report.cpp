/*
 * Writes formatted messages to standard error and keeps the last line of the latest one, without
 * the "skalnix-host: " prefix, for LastReport until ClearLastReport empties it.
 */
#include "report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace host {
namespace {

// Shared by Report, LastReport and ClearLastReport; each Report call that formats without error
// replaces it.
std::string g_lastError;

}  // namespace

void Report(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    // A message longer than the buffer is written whole; only the journal's copy is cut.
    if (static_cast<size_t>(n) >= sizeof text) {
        // n excludes the terminator, so n + 1 bytes hold the whole text; args is started again
        // because the first vsnprintf used it up.
        std::string whole(static_cast<size_t>(n) + 1, '\0');
        va_start(args, format);
        std::vsnprintf(whole.data(), whole.size(), format, args);
        va_end(args);
        std::fputs(whole.c_str(), stderr);
    } else {
        std::fputs(text, stderr);
    }
    // Cut to at most 2047 bytes, the part that fit in text.
    std::string line(text, std::min(static_cast<size_t>(n), sizeof text - 1));
    while (!line.empty() && line.back() == '\n') line.pop_back();
    // Only the last line is kept: "a\nb\n" loses its newline to become "a\nb", then "b".
    if (const size_t at = line.rfind('\n'); at != std::string::npos) line.erase(0, at + 1);
    const std::string program = "skalnix-host: ";
    if (line.rfind(program, 0) == 0) line.erase(0, program.size());
    g_lastError = line;
}

const std::string& LastReport() { return g_lastError; }

void ClearLastReport() { g_lastError.clear(); }

}  // namespace host
