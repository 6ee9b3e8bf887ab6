// One copy being appended to an archive of exchanged files: the header lines of an export or an
// import, then the copied lines, each ending in CR LF, gathered into large writes. The archive
// is held in append mode under its append lock from the open to the close, so that copies of
// processes sharing it follow one another whole; a copy not closed is cut off again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/mfile.h"

class TMLgExtTools;

class ArchiveCopy {
public:
    // Opens the archive (created when missing) for appending and writes the header lines.
    ArchiveCopy(const std::string& archivePath, const TMLgExtTools* lg, bool isExport, int kind,
                bool header, const std::string& extraLine);
    // A copy that was not closed (a failed write, the user's stop) is taken off the archive.
    ~ArchiveCopy();
    ArchiveCopy(const ArchiveCopy&) = delete;
    ArchiveCopy& operator=(const ArchiveCopy&) = delete;

    // One line of the copied file, without its line end.
    void AddLine(std::string_view line);
    // Whole lines of the copied file that already end in CR LF, as they are.
    void AddCrLfLines(std::string_view lines);
    // The rest of an open file, with every line end made CR LF.
    void AddFile(TMFile& source);
    // Writes what is gathered and closes the archive; a failure is the runtime's file error.
    void Close();

private:
    void TakeOff() noexcept;  // cuts the archive back to its size before this copy

    TMFile archive_;
    std::string pending_;
    std::int64_t start_ = 0;  // the archive's size before this copy
    bool closed_ = false;
};
